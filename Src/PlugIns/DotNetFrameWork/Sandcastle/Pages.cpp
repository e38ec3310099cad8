#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {
namespace {

constexpr StringView AnyFile = u"All Files (*.*)|*.*";

/// Files of a list of lines, or of a file set: the radio buttons that choose, and what each enables.
void FilesOrFileSet(TPageBuilder& page, StringView linesCaption, StringView useSet, StringView setName,
                    StringView lines, StringView filter) {
  Ui::TCheck& byLines = page.Radio(useSet, {String(linesCaption), false});
  Ui::TEdit& file = page.File({}, {}, {.Filter = filter});
  file.Name = String(lines) + u"Entry";
  Ui::TEdit& list = page.Lines({}, lines);
  AddToList(file, list);
  page.EnabledWhen(file, byLines);
  page.EnabledWhen(list, byLines);
  Ui::TCheck& bySet = page.Radio(useSet, {u"Use FileSet", true});
  page.EnabledWhen(page.FileSet({}, setName), bySet);
}

}  // namespace

void SandCastleMRefBuilderFrame(TPageBuilder& page) {
  page.Name(u"Input && Output");
  page.Section(u"Input assemblies");
  FilesOrFileSet(page, u"Specify assemblies", u"UseInputFileSet", u"InputFileSetName", u"Assemblies",
                 u".Net Assemblies (*.dll, *.exe)|*.dll;*.exe|All Files (*.*)|*.*");
  page.Section(u"Output");
  page.File(u"Output file", u"OutputFile", {.Filter = AnyFile});
}

void SandCastleMRefBuilderOptionsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  page.Section(u"Dependency assemblies");
  FilesOrFileSet(page, u"Specify dependency assemblies", u"UseDependencyFileSet", u"DependencyFileSetName",
                 u"DependencyAssemblies", u".Net Assemblies|*.dll;*.exe|All Files|*.*");
  page.Section(u"Output content");
  page.Check(u"Include internal APIs in output", u"IncludeInternal");
  page.Check(u"Include namespaces in output", u"IncludeNamespace");
}

void SandCastleBuildAssemblerFrame(TPageBuilder& page) {
  page.Name(u"BuildAssembler Options");
  page.File(u"Manifest location", u"ManifestFile", {.Filter = u"XML Manifest (*.xml)|*.xml|All Files (*.*)|*.*"});
  page.File(u"Configuration file location", u"ConfigFile",
            {.Filter = u"Configuration File (*.config)|*.config|All Files (*.*)|*.*"});
  page.Note(u"Note: The working directory will be set to the directory that contains the configuration file.");
}

void SandCastleXslTransformFrame(TPageBuilder& page) {
  page.Name(u"XslTransform Options");
  page.File(u"Input file", u"InputFile", {.Filter = u"Xml Files (*.xml)|*.xml|All Files (*.*)|*.*"});
  page.File(u"Output file", u"OutputFile", {.Filter = AnyFile});
  page.Section(u"Transform files");
  Ui::TEdit& transform = page.File({}, {}, {.Filter = u"Xsl Files (*.xsl)|*.xsl|All Files (*.*)|*.*"});
  transform.Name = u"TransformFile";
  AddToList(transform, page.Lines({}, u"TransformFiles"));
}

void SandCastleXslTransformArgumentsFrame(TPageBuilder& page) {
  page.Name(u"Arguments");
  page.NameValues({}, u"Arguments");
}

void SandCastleOptionsFrame(TPageBuilder& page) {
  page.Name(u"SandCastle Options");
  ToolLocations(
      page, u"SandCastle location",
      {{u"MRefBuilder location", u"MRefBuilderPath", u"MRefBuilder.exe|MRefBuilder.exe|All Files|*.*"},
       {u"BuildAssembler location", u"BuildAssemblerPath", u"BuildAssembler.exe|BuildAssembler.exe|All Files|*.*"},
       {u"XslTransform location", u"XslTransformPath", u"XslTransform.exe|XslTransform.exe|All Files|*.*"}});
}

}  // namespace Norvik::DotNetFrameWork
