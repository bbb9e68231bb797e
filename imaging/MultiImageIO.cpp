/*
 * Opens the file, runs the format's SaveToStream or LoadFromStream on it and closes it again;
 * FFile holds the stream meanwhile, so one object handles one file at a time.
 */
#include "imaging/MultiImageIO.h"

#include <filesystem>
#include <system_error>

bool TMultiImageIO::CanSave(const TKxMultiImage&) const { return true; }

bool TMultiImageIO::SaveToFile(TKxMultiImage& Img, const std::string& FileName) {
  if (!CanSave(Img))
    return false;
  const std::string Part = FileName + ".part";
  std::error_code Ec;
  FFile = std::make_unique<TFileStream>(Part, TFileMode::fmCreate);
  if (!FFile->Ok()) {
    FFile.reset();
    return false;
  }
  bool Ok = SaveToStream(Img, *FFile);
  // The stream must be closed before the rename, which moves the finished file into place.
  FFile.reset();
  if (Ok) {
    std::filesystem::rename(Part, FileName, Ec);
    Ok = !Ec;
  }
  if (!Ok)
    std::filesystem::remove(Part, Ec);
  return Ok;
}

bool TMultiImageIO::LoadFromFile(const std::string& FileName, TKxMultiImage& Img) {
  FFile = std::make_unique<TFileStream>(FileName, TFileMode::fmOpenRead);
  const bool Ok = FFile->Ok() && LoadFromStream(*FFile, Img);
  FFile.reset();
  return Ok;
}
