/*
 * Loads YAML and JSON documents from text, streams and files, and writes them back. A load call
 * makes an input reader and hands it to Load, which builds a lexer and a parser for that call.
 * Writing starts from a TSource: the string and stream calls make a sink and pass both to
 * WriteYAML or WriteJSON, while the file calls run the stream call on a memory buffer. Between
 * calls only the two sets of default options are kept.
 */
#include "Libraries/Yaml/Yaml.h"

#include "Libraries/Yaml/JsonWriter.h"
#include "Libraries/Yaml/Parser.h"
#include "Libraries/Yaml/YamlWriter.h"
#include "Platform/Files/File.h"

namespace Norvik::Yaml {
namespace {

using TSource = TYAML::TSource;

template <class Result>
Result Load(TInputReader reader, const TYAMLParserOptions& options, Result (TYAMLParser::*parse)()) {
  // The parser is built on the lexer, so the lexer is declared first and destroyed last.
  TYAMLLexer lexer(reader, options);
  TYAMLParser parser(lexer, options);
  return (parser.*parse)();
}

TYAMLParserOptions OptionsForFile(StringView fileName, TYAMLParserOptions* given) {
  // The defaults are copied, so without options from the caller a .json name switches JSON mode on
  // for this call alone.
  TYAMLParserOptions defaults = TYAML::DefaultParserOptions();
  TYAMLParserOptions& options = given ? *given : defaults;
  if (EndsWithText(fileName, u".json")) options.JSONMode = true;
  return options;
}

bool IsEmptyList(const TSource& source) { return source.IsList && source.Documents.empty(); }

TTextFormat FormatOf(const TYAMLEmitOptions& options) {
  return {options.Encoding, options.WriteBOM ? TByteOrderMark::Present : TByteOrderMark::Absent};
}

void WriteYAML(const TSource& source, TYAMLWriter& sink, StringView betweenDocuments) {
  TYAMLEmitOptions options = source.Options;
  // Without markers two mappings would read as one. The writer takes the flag for all documents
  // from this copy of the options.
  if (source.Documents.size() > 1)
    options.EmitDocumentMarkers = source.Documents[0]->Options.EmitDocumentMarkers = true;
  TYAMLWriterImpl writer(sink, options);
  if (source.Value) writer.WriteRoot(*source.Value);
  for (size_t i = 0; i < source.Documents.size(); ++i) {
    if (i > 0) sink.Write(betweenDocuments);
    writer.WriteDocument(*source.Documents[i]);
  }
  sink.Flush();
}

void WriteJSON(const TSource& source, TYAMLWriter& sink) {
  std::vector<TYAMLValue*> roots;
  if (source.Value) roots.push_back(source.Value);
  for (const auto& document : source.Documents) roots.push_back(document->Root.Get());
  using enum TJSONWriterImpl::TRoots;
  // A list of one document still becomes an array with one element, while a single document or
  // value is written bare.
  TJSONWriterImpl(sink, source.Options).WriteRoots(roots, source.IsList ? AsArray : OneAfterAnother);
  sink.Flush();
}

void WriteFileWith(void (*write)(const TSource&, TStream&), const TSource& source, const Os::TGuardedPath& fileName) {
  // Returning here also leaves a file that already exists as it was.
  if (IsEmptyList(source)) return;
  TMemoryStream bytes;
  // The whole text is built in memory first, so an exception while writing it never reaches the
  // file.
  write(source, bytes);
  Os::ReplaceFile(fileName, bytes.Bytes());
}

}  // namespace

TYAMLParserOptions& TYAML::DefaultParserOptions() {
  // C++ makes the static once, even when several threads make the first call. That covers its
  // construction, not later changes to it.
  static TYAMLParserOptions options;
  return options;
}

TYAMLEmitOptions& TYAML::DefaultWriterOptions() {
  static TYAMLEmitOptions options;
  return options;
}

Ref<TYAMLDocument> TYAML::LoadFromString(StringView text, const TYAMLParserOptions& options) {
  return Load(TInputReader::CreateFromString(String(text)), options, &TYAMLParser::Parse);
}

Ref<TYAMLDocument> TYAML::LoadFromStream(TStream& stream, const TYAMLParserOptions& options) {
  return Load(TInputReader::CreateFromStream(stream), options, &TYAMLParser::Parse);
}

Ref<TYAMLDocument> TYAML::LoadFromFile(StringView fileName, TYAMLParserOptions* options) {
  return Load(TInputReader::CreateFromFile(fileName), OptionsForFile(fileName, options), &TYAMLParser::Parse);
}

TYAMLDocuments TYAML::LoadAllFromString(StringView text, const TYAMLParserOptions& options) {
  return Load(TInputReader::CreateFromString(String(text)), options, &TYAMLParser::ParseAll);
}

TYAMLDocuments TYAML::LoadAllFromStream(TStream& stream, const TYAMLParserOptions& options) {
  return Load(TInputReader::CreateFromStream(stream), options, &TYAMLParser::ParseAll);
}

TYAMLDocuments TYAML::LoadAllFromFile(StringView fileName, TYAMLParserOptions* options) {
  return Load(TInputReader::CreateFromFile(fileName), OptionsForFile(fileName, options), &TYAMLParser::ParseAll);
}

String TYAML::WriteToString(const TSource& source) {
  TYAMLStringWriter sink;
  // Between two documents a string gets a LineBreak, where WriteToStream passes an empty text.
  WriteYAML(source, sink, LineBreak);
  return sink.ToString();
}

void TYAML::WriteToStream(const TSource& source, TStream& stream) {
  TYAMLStreamWriter sink(stream, FormatOf(source.Options));
  WriteYAML(source, sink, {});
}

void TYAML::WriteToFile(const TSource& source, const Os::TGuardedPath& fileName) {
  WriteFileWith(WriteToStream, source, fileName);
}

String TYAML::WriteToJSONString(const TSource& source) {
  TYAMLStringWriter sink;
  WriteJSON(source, sink);
  return sink.ToString();
}

void TYAML::WriteToJSONStream(const TSource& source, TStream& stream) {
  // For a list only the encoding is taken over, and WriteBOM is not looked at.
  TYAMLStreamWriter sink(stream, source.IsList ? TTextFormat{source.Options.Encoding} : FormatOf(source.Options));
  WriteJSON(source, sink);
}

void TYAML::WriteToJSONFile(const TSource& source, const Os::TGuardedPath& fileName) {
  WriteFileWith(WriteToJSONStream, source, fileName);
}

}  // namespace Norvik::Yaml
