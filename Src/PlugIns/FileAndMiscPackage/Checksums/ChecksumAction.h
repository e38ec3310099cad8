#pragma once

#include <array>

#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// The steps of the CRC and MD5 actions: log a file's checksum, store it, and compare it with another file's or with a
/// given value.
class TChecksumAction : public TCZAction {
  CZ_CLASS(TChecksumAction, TCZAction)
 public:
  String FileName;
  String CZVariable;
  bool FailIfDiffToFile{false};
  String CompareToFile;
  /// Each subclass publishes these two under names of its own.
  bool FailIfDiffToValue{false};
  String CompareToValue;

  String GetFormattedDescription() const override;

 protected:
  enum class TWhichFile { First, Second };
  struct TWording {
    /// "CRC32" and "CRC".
    StringView Name, ShortName;
    StringView MatchesValue;
    /// What stands before the reason why the first file, or the second, cannot be read.
    std::array<StringView, 2> CannotRead{};
  };

  static void DescribeTexts(TActionBuilder& self, StringView section);

  virtual TWording Wording() const = 0;
  /// Raises an `Exception` when the file cannot be read.
  virtual String Calculate(StringView fileName) = 0;
  virtual bool AreEqual(StringView left, StringView right) const = 0;

  bool Validate(ICZActionValidationError& error) override;
  bool Execute() override;

 private:
  std::optional<String> ChecksumOf(StringView fileName, TWhichFile which);
  bool MatchesFile(StringView checksum);
  bool MatchesValue(StringView checksum);
};

}  // namespace Norvik::FilePackage
