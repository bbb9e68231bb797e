// Base object, change events and byte streams shared by every layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TObject {
public:
  virtual ~TObject() = default;
};

// Single-listener event with the sender as argument.
using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// Byte stream with the VCL meanings: Read returns the count actually read.
class TStream : public TObject {
public:
  virtual std::size_t Read(void* Buffer, std::size_t Count) = 0;
  virtual std::size_t Write(const void* Buffer, std::size_t Count) = 0;
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;
  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }
  std::int64_t Size();
  // Reads exactly Count bytes or returns false (the position is then unspecified).
  bool ReadExact(void* Buffer, std::size_t Count) { return Read(Buffer, Count) == Count; }
  // Copies Count bytes (all remaining when Count == 0) from Source; returns the count copied.
  std::int64_t CopyFrom(TStream& Source, std::int64_t Count = 0);
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> Data) : FData(std::move(Data)) {}
  std::size_t Read(void* Buffer, std::size_t Count) override;
  std::size_t Write(const void* Buffer, std::size_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  void Clear() { FData.clear(); FPos = 0; }
  void SetSize(std::size_t NewSize);
  const std::uint8_t* Memory() const { return FData.data(); }
  std::uint8_t* Memory() { return FData.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return FData; }
  void Reserve(std::size_t Capacity) { FData.reserve(Capacity); }

private:
  std::vector<std::uint8_t> FData;
  std::size_t FPos = 0;
};

enum class TFileMode { fmOpenRead, fmCreate };

// File stream; Ok() is false when the file could not be opened.
class TFileStream : public TStream {
public:
  TFileStream(const std::string& FileName, TFileMode Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  bool Ok() const { return FFd >= 0; }
  std::size_t Read(void* Buffer, std::size_t Count) override;
  std::size_t Write(const void* Buffer, std::size_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

private:
  int FFd = -1;
};
