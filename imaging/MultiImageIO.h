// Base of the readers and writers of multi-image files: file handling around the
// stream operations of a format.
#pragma once

#include <memory>
#include <string>

#include "imaging/KxMultiImage.h"
#include "platform/Classes.h"

class TMultiImageIO {
public:
  explicit TMultiImageIO(bool Verbose) : FVerbose(Verbose) {}
  virtual ~TMultiImageIO() = default;
  TMultiImageIO(const TMultiImageIO&) = delete;
  TMultiImageIO& operator=(const TMultiImageIO&) = delete;

  bool Verbose() const { return FVerbose; }
  virtual bool CanSave(const TKxMultiImage& Img) const;
  // False when CanSave refuses or the file cannot be written. The file is written
  // beside the target and moved over it when complete, so a failed write leaves
  // neither a half-written file nor a damaged old one.
  virtual bool SaveToFile(TKxMultiImage& Img, const std::string& FileName);
  virtual bool SaveToStream(TKxMultiImage& Img, TStream& Stream) = 0;
  virtual bool LoadFromFile(const std::string& FileName, TKxMultiImage& Img);
  virtual bool LoadFromStream(TStream& Stream, TKxMultiImage& Img) = 0;

protected:
  bool FVerbose;
  std::unique_ptr<TFileStream> FFile;  // only during a file operation
};
