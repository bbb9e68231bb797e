// A document of several images with a selection; the base of the icon document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "imaging/Container.h"

enum class TTextSize { tsSmall, tsMedium, tsLarge };

struct TImageParams {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;
  friend bool operator==(const TImageParams&, const TImageParams&) = default;
};

class TKxMultiImage {
public:
  TKxMultiImage() = default;
  virtual ~TKxMultiImage() = default;
  TKxMultiImage(const TKxMultiImage&) = delete;
  TKxMultiImage& operator=(const TKxMultiImage&) = delete;

  bool Saved() const { return FSaved; }
  void SetSaved(bool Value) { FSaved = Value; }
  bool Verbose() const { return FVerbose; }
  void SetVerbose(bool Value) { FVerbose = Value; }
  bool SameSizeOnAllImages() const { return FSameSizeOnAllImages; }
  bool HasLayers() const { return FHasLayers; }
  TSelectableContainer& Image() { return FItems; }
  const TSelectableContainer& Image() const { return FItems; }
  int ImageCount() const { return FItems.Count(); }
  // The entry at Index, null out of range.
  Icon::TKxImage* Images(int Index) const { return FItems.Item(Index); }

  // The first selected entry, or null.
  Icon::TKxImage* Selected() const { return FItems.Selected().Item(0); }
  void Select(Icon::TKxImage* Img);
  void Select(int Idx);
  int Zoom() const;
  void SetZoom(int Value);

  // Where an entry of that size and depth would go; -1 when it may not be added.
  virtual int GetNewImageIndex(int Width, int Height, int BitCount) const = 0;
  virtual bool CanInsertImage(int Width, int Height, int BitCount) const = 0;
  static bool AreImageParamsDistinct(const std::vector<TImageParams>& Params);

  // Each returns the new entry's index (and selects it), or -1 (also for an empty size
  // or a depth other than 1, 4, 8, 24, 32).
  int InsertNewImage(int Width, int Height, int BitCount);
  int InsertNewImage(int Width, int Height, int BitCount, int Index);
  int AddNewImage(int Width, int Height, int BitCount);
  // Takes Img (leaving the pointer empty) only when it is accepted.
  int AddNewImage(std::unique_ptr<Icon::TKxImage>&& Img);
  void DeleteImage(int Index);
  bool Exchange(int Index1, int Index2);
  // Index of the entry with exactly that size and depth, or -1.
  int GetImage(int Width, int Height, int BitCount) const;

  virtual bool LoadFromFile(const std::string& FileName) = 0;
  virtual bool SaveToFile(const std::string& FileName) = 0;

  // Editing the selected entry; False when refused or nothing is selected.
  bool BitCount(int BitCount, int PaletteChoice);
  virtual bool Resize(int Width, int Height, bool ResizeImage);
  virtual bool Expand(int X, int Y, int Width, int Height);
  virtual bool Crop(const TRect& R);
  bool RotateLeft(bool All);
  bool RotateRight(bool All);

  virtual std::unique_ptr<TKxMultiImage> Clone() const = 0;
  // "32", "32 - 8" or "32x32 - 8" by Size; empty for an index out of range.
  std::string GetItemText(int Idx, TTextSize Size) const;

protected:
  virtual void SelectionChanged() {}
  virtual void OrderChanged() {}
  // The class of new entries (ImageType).
  virtual std::unique_ptr<Icon::TKxImage> NewImage(int Width, int Height, int BitCount) const;
  virtual bool IsImageType(const Icon::TKxImage& Img) const;

private:
  bool CanRotate(const Icon::TKxImage& Img) const;
  bool RotateEntries(bool All, bool Left);

  bool FSaved = false;
  bool FVerbose = true;
  bool FSameSizeOnAllImages = false;
  bool FHasLayers = false;
  TSelectableContainer FItems;
};
