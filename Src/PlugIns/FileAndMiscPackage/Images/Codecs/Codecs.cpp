/*
 * Chooses the codec for an image: by the first bytes of the data when reading, by the file
 * extension when writing. Both directions walk a table of pairs and throw EImageError if nothing
 * fits. PDF is built here and can only be written, since no decoder is listed for it.
 */
#include "PlugIns/FileAndMiscPackage/Images/Codecs/Codecs.h"

#include "Platform/Rtl/Format.h"

namespace Norvik::FilePackage {
namespace {

/// One page of the image's size, which shows it as a JPEG.
TBytes EncodePdf(const TImage& image) {
  // Length counts the bytes of the data alone, without the line break before endstream.
  const auto stream = [](const String& entries, const TBytes& data) {
    return ToUtf8(Format(u"<< %s /Length %d >>\nstream\n", entries, data.size())) + data + "\nendstream";
  };
  // The position in this array is the object number, and references such as "5 0 R" are written
  // out by hand. Moving or adding an entry means changing them and the counts of 6 in the trailer,
  // which include the free entry 0. One pixel becomes one unit of the page, and the JPEG data is
  // embedded as it is.
  const TBytes objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      ToUtf8(Format(u"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R /Resources << /XObject << "
                    u"/Image 5 0 R >> >> >>",
                    image.Width, image.Height)),
      stream({}, ToUtf8(Format(u"%d 0 0 %d 0 0 cm /Image Do", image.Width, image.Height))),
      stream(
          Format(u"/Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                 image.Width, image.Height),
          EncodeJpeg(image)),
  };
  TBytes pdf = "%PDF-1.4\n";
  String offsets;
  for (int number = 0; const TBytes& object : objects) {
    // The offset has to be taken before the object is appended: the first is 9, the length of the
    // header line. Ten digits and the blank before the line break give the 20 bytes that an entry
    // of the table must have.
    offsets += Format(u"%.10d 00000 n \n", pdf.size());
    pdf += std::to_string(++number) + " 0 obj\n" + object + "\nendobj\n";
  }
  return pdf + ToUtf8(Format(
                   u"xref\n0 6\n0000000000 65535 f \n%strailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n",
                   offsets, pdf.size()));
}

// No signature here is the beginning of another, so their order does not matter. The one that
// starts with zero bytes states its length of 6, because a plain literal would end at the first
// zero and the empty text would match any file.
constexpr std::pair<TBytesView, TImage (*)(TBytesView)> Decoders[] = {
    {"BM", DecodeBmp},
    {"GIF8", DecodeGif},
    {"\xFF\xD8", DecodeJpeg},
    {"\x89PNG", DecodePng},
    {"II", DecodeTiff},
    {"MM", DecodeTiff},
    {{"\0\0\0\fjP", 6}, DecodeJpeg2000},
    {"\xFF\x4F", DecodeJpeg2000},
};

// The extensions carry their dot, so a caller has to pass ".png" and not "png".
constexpr std::pair<StringView, TBytes (*)(const TImage&)> Encoders[] = {
    {u".bmp", EncodeBmp},  {u".gif", EncodeGif},      {u".jpg", EncodeJpeg}, {u".jpeg", EncodeJpeg},
    {u".jpe", EncodeJpeg}, {u".jp2", EncodeJpeg2000}, {u".pdf", EncodePdf},  {u".png", EncodePng},
    {u".tif", EncodeTiff}, {u".tiff", EncodeTiff},
};

}  // namespace

TImage DecodeImage(TBytesView bytes) {
  for (const auto& [signature, decode] : Decoders) {
    if (bytes.starts_with(signature)) return decode(bytes);
  }
  throw EImageError(u"The file is not an image of a known format");
}

TBytes EncodeImage(const TImage& image, StringView extension) {
  for (const auto& [known, encode] : Encoders) {
    // SameText ignores case, so ".JPG" finds the JPEG encoder as well.
    if (SameText(extension, known)) return encode(image);
  }
  throw EImageError(Format(u"There is no image format with the extension \"%s\"", extension));
}

}  // namespace Norvik::FilePackage
