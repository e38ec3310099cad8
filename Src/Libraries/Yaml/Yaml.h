#pragma once

// The entry point of the YAML and JSON library. The README says which YAML it reads.

#include "Libraries/Yaml/Document.h"
#include "Libraries/Yaml/JsonWriter.h"
#include "Libraries/Yaml/ParseException.h"
#include "Libraries/Yaml/TextWriter.h"

namespace Norvik::Yaml {

using TYAMLDocuments = std::vector<Ref<TYAMLDocument>>;

struct TYAML {
  /// What the calls without options of their own use. A host may change them, before other threads use the library.
  static TYAMLParserOptions& DefaultParserOptions();
  static TYAMLEmitOptions& DefaultWriterOptions();

  static Ref<TYAMLDocument> CreateMapping() { return New<TYAMLDocument>(New<TYAMLMapping>()); }
  static Ref<TYAMLDocument> CreateSequence() { return New<TYAMLDocument>(New<TYAMLSequence>()); }
  static Ref<TYAMLDocument> CreateSet() { return New<TYAMLDocument>(New<TYAMLSet>()); }

  /// A syntax error raises `EYAMLParseException`.
  static Ref<TYAMLDocument> LoadFromString(StringView text, const TYAMLParserOptions& options = DefaultParserOptions());
  static Ref<TYAMLDocument> LoadFromStream(TStream& stream, const TYAMLParserOptions& options = DefaultParserOptions());
  static TYAMLDocuments LoadAllFromString(StringView text, const TYAMLParserOptions& options = DefaultParserOptions());
  static TYAMLDocuments LoadAllFromStream(TStream& stream, const TYAMLParserOptions& options = DefaultParserOptions());
  /// A ".json" file is read in JSON mode, which stays switched on in the caller's options.
  static Ref<TYAMLDocument> LoadFromFile(StringView fileName, TYAMLParserOptions* options = nullptr);
  static TYAMLDocuments LoadAllFromFile(StringView fileName, TYAMLParserOptions* options = nullptr);

  /// What is to be written: a value with some options, a document with its own, or several with those of the first.
  struct TSource {
    TSource(TYAMLValue& value, const TYAMLEmitOptions& options = DefaultWriterOptions())
        : Value(&value), Options(options) {}
    TSource(TYAMLDocument& document) : Documents{Ref(&document)}, Options(document.Options) {}
    TSource(const TYAMLDocuments& documents)
        : Documents(documents), IsList(true), Options(documents.empty() ? TYAMLEmitOptions() : documents[0]->Options) {}

    TYAMLValue* Value{nullptr};
    TYAMLDocuments Documents;
    bool IsList{false};
    TYAMLEmitOptions Options;
  };

  /// Several documents get markers, which stay switched on in the first one's options. An empty list writes nothing,
  /// and makes no file. A file is replaced whole or not at all.
  static String WriteToString(const TSource& source);
  static void WriteToStream(const TSource& source, TStream& stream);
  static void WriteToFile(const TSource& source, const Os::TGuardedPath& fileName);
  /// A list of documents becomes an array of their roots. A text whose shared values would make it hold more than
  /// `MaxJSONValues` values or `MaxJSONCharacters` characters raises `EJSONTooLarge`, and nothing is written.
  static String WriteToJSONString(const TSource& source);
  static void WriteToJSONStream(const TSource& source, TStream& stream);
  static void WriteToJSONFile(const TSource& source, const Os::TGuardedPath& fileName);
};

}  // namespace Norvik::Yaml
