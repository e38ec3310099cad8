/*
 * Gives scripts, actions and the designer access to file sets, and registers the types that file
 * sets need. A script call goes through a member table to the project object service, and the set
 * it finds is handed back in a new wrapper. Wrappers hold a reference and no state of their own,
 * so a change made through one is seen by whoever else uses the set. Plain lookups take no hold on
 * a set, while the Aquire methods do and oblige the caller to release it.
 */
#include "Core/ProjectObjects/FileSets/FileSetService.h"

#include "Core/IoC/IoC.h"
#include "Core/Pages/PageBuilder.h"
#include "Core/ProjectObjects/DesignService.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {
namespace {

// Keeps its set alive for as long as a script holds the wrapper. Two lookups of one set give two
// wrappers, so compare what GetObject returns, not the wrappers.
class TCZFileSetWrapperImpl final : public TInterfacedDispatchWrapper, public IDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZFileSetWrapperImpl)
 public:
  explicit TCZFileSetWrapperImpl(Ref<ICZFileSet> fileSet) : FSet(std::move(fileSet)) {}

  Ref<IInterface> GetObject() override { return FSet; }

 private:
  const Ref<ICZFileSet> FSet;
};

void TCZFileSetWrapperImpl::DescribeMembers(TDispatchBuilder<TCZFileSetWrapperImpl>& self) {
  using T = TCZFileSetWrapperImpl;
  self.Method(u"Refresh", [](T& it) { it.FSet->Refresh(); });
  self.Property(u"ExpandedBaseDirectory", [](T& it) { return it.FSet->GetExpandedBaseDirectory(); });
  self.Method(u"GetFileListEx", [](T& it, TFileSetQuoteType quote, TFileSetSepType separator) {
    return it.FSet->GetFileListAsString(quote, separator);
  });
  self.Method(u"GetTotalSize", [](T& it) { return it.FSet->GetTotalSize(); });
  // Passes neither quote nor separator, so OutputQuoteType and OutputSeparatorType decide.
  // GetFileListEx passes both and ignores these settings.
  self.Method(u"GetFileList", [](T& it) { return it.FSet->GetFileListAsString(); });
  self.Property(
      u"OutputSeparatorType", [](T& it) { return it.FSet->GetOutputSeparator(); },
      [](T& it, TFileSetSepType separator) { it.FSet->SetOutputSeparator(separator); });
  self.Property(
      u"OutputQuoteType", [](T& it) { return it.FSet->GetOutputQuoting(); },
      [](T& it, TFileSetQuoteType quote) { it.FSet->SetOutputQuoting(quote); });
  self.Property(u"Name", [](T& it) { return it.FSet->GetName(); });
  self.Property(u"Count", [](T& it) { return it.FSet->GetCount(); });
  // Answers empty text for a bad index, unlike GetFile in the set's own table, which raises.
  self.IndexedProperty(u"FileName", [](T& it, int index) { return it.FSet->GetFileName(index); });
  self.Property(u"IsEmpty", [](T& it) { return it.FSet->GetCount() == 0; });
}

// Gives null for a missing object as well as for one of another class, so callers can pass lookup
// results straight in.
Ref<TCZFileSetWrapperImpl> Wrap(const Ref<IProjectObject>& object) {
  const auto fileSet = object.As<ICZFileSet>();
  return fileSet ? New<TCZFileSetWrapperImpl>(fileSet) : nullptr;
}

class TCZFileSetListImpl final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZFileSetListImpl)
 public:
  // Takes a snapshot: sets added to the project later do not appear in it, but the sets it holds
  // are the live ones.
  explicit TCZFileSetListImpl(const ICZFileSetList& items) {
    for (const Ref<ICZFileSet>& item : items) FItems->AddObject(item);
  }

 private:
  const Ref<TCZProjectObjectList> FItems{New<TCZProjectObjectList>()};
};

void TCZFileSetListImpl::DescribeMembers(TDispatchBuilder<TCZFileSetListImpl>& self) {
  using T = TCZFileSetListImpl;
  self.Property(u"Count", [](T& it) { return it.FItems->GetCount(); });
  self.Method(u"FindFileSetByName", [](T& it, StringView name) { return Wrap(it.FItems->FindObjectByName(name)); });
  self.IndexedProperty(u"FileSets", [](T& it, int index) { return Wrap(it.FItems->GetObject(index)); });
}

void RegisterScriptFunctions(ICoreScriptingService& scripting) {
  scripting.RegisterMethod(TCZFileSetObject::Class(), u"GetFile", u"File");
  for (const StringView name : {u"AddPattern", u"Clear", u"Delete", u"IndexOf", u"GetPattern"}) {
    scripting.RegisterMethod(TCZFileSetPatternList::Class(), name);
  }
  // These names repeat the script rows in the Describe method of the filter list, so a method
  // renamed there must be renamed here too.
  for (const StringView name : {u"AddFilter", u"Clear", u"Delete", u"IndexOf", u"GetFilter"}) {
    scripting.RegisterMethod(TCZFileSetFilterList::Class(), name);
  }
  for (const TEnumInfo* values :
       {&EnumInfo<TFileSetSepType>(), &EnumInfo<TFileSetSorting>(), &EnumInfo<TFilterWhen>(),
        &EnumInfo<TFileDateAttrib>(), &EnumInfo<TSizeCompare>(), &EnumInfo<TFileSizeUnits>()}) {
    scripting.RegisterEnumConstants(*values);
  }
  // Each constant is the enum name with a prefix, and its value is its position from 0: qtDouble
  // becomes fsqtDouble. Inserting an enum value in the middle would therefore shift the numbers
  // that scripts see for those after it.
  for (int32_t ordinal = 0; const StringView name : EnumInfo<TFileSetQuoteType>().Names()) {
    scripting.RegisterConstant(u"fs" + name, ordinal++);
  }
}

}  // namespace

void TCZFileSetServiceImpl::DescribeMembers(TDispatchBuilder<TCZFileSetServiceImpl>& self) {
  using T = TCZFileSetServiceImpl;
  // Lists the project's own sets only, whereas the lookups below also reach those of the root. Its
  // Count is therefore no upper limit for GetFileSetByIndex.
  self.Method(u"GetFileSetList", [](T& it) { return New<TCZFileSetListImpl>(it.GetFileSetList()); });
  self.Method(u"GetFileSetByName", [](T& it, StringView name) { return Wrap(it.GetFileSetByName(name)); });
  self.Method(u"GetFileSetByIndex", [](T& it, int index) { return Wrap(it.GetFileSetByIndex(index)); });
  self.Method(u"GetFileSetIndex", &AnswerIndex<T, &T::GetFileSetIndex>);
}

ICZFileSetList TCZFileSetServiceImpl::GetFileSetList() const {
  return OfClass<ICZFileSet>(FObjects->OwnObjects()->GetObjects(FileSetCategory));
}

Ref<ICZFileSet> TCZFileSetServiceImpl::GetFileSetByName(StringView name) const {
  return FObjects->GetRegisteredObject(name, FileSetCategory).As<ICZFileSet>();
}

Ref<ICZFileSet> TCZFileSetServiceImpl::AquireFileSetByName(StringView name) {
  const Ref<IProjectObject> object = FObjects->AquireProjectObject(name, FileSetCategory);
  // The caller is about to get null and could not release the object, so the hold on one of
  // another class is given back here.
  if (object && !object.As<ICZFileSet>()) FObjects->ReleaseObject(*object);
  return object.As<ICZFileSet>();
}

Ref<ICZFileSet> TCZFileSetServiceImpl::AquireFileSetByIndex(int index) {
  // The index only serves to find a name, and the hold is then taken by that name, with the same
  // class check. A bad index returns null without waiting.
  const Ref<IProjectObject> object = GetFileSetByIndex(index);
  return object ? AquireFileSetByName(object->GetName()) : nullptr;
}

ICZFileSetList TCZFileSetDesignServices::GetFileSetList() const {
  const Ref<IProjectObjectDesignService> service = CZProjectObjectDesignServices();
  // With no design service the list is empty, so callers can loop over it without a check.
  return service ? OfClass<ICZFileSet>(service->GetObjectList(FileSetCategory)) : ICZFileSetList();
}

Ref<ICZFileSetDesignServices> TCoreFileSets::DesignService() { return TCoreIoC::Resolve<ICZFileSetDesignServices>(); }
Ref<ICZFileSetFilterRegistry> TCoreFileSets::FilterRegistry() { return TCoreIoC::Resolve<ICZFileSetFilterRegistry>(); }

// Works by exclusion: a new property of the set is shown unless its name is added here. Count
// gives true and PatternList false.
bool TFileSetCodeCompletion::ShowInCodeCompletion(StringView propertyName) {
  return !TStringList{u"BaseDirectory", u"PatternList", u"ExcludePatternList", u"FilterList"}.Contains(propertyName);
}

void RegisterFileSetTypes() {
  TSerializationRegistry::RegisterClasses<TCZFileSetObject, TCZFileSetPattern, TCZFileSetPatternList,
                                          TCZFileSetFilterList>();
  TCoreIoCRegister::RegisterType<ICZFileSet>(TLifetime::PerResolve);
  TCoreIoCRegister::RegisterType<ICZFileSetPattern>(TLifetime::PerResolve);
  TCoreIoCRegister::RegisterType<ICZFileSetPatternList>(TLifetime::PerResolve);
  TCoreIoCRegister::RegisterType<ICZFileSetFilterList>(TLifetime::PerResolve);
  // The registry has to be a singleton: the filters added to it below must be found again when
  // AddFilter resolves it later.
  TCoreIoCRegister::RegisterType<ICZFileSetFilterRegistry>(TLifetime::Singleton);
  TCoreIoCRegister::RegisterType<ICZFileSetDesignServices>(TLifetime::Singleton);
  // The function captures nothing and asks the design service on each call, so the names follow
  // the project being edited at that time.
  FileSetNamesMethod.Set([] {
    std::vector<String> names;
    for (const Ref<ICZFileSet>& fileSet : TCoreFileSets::DesignService()->GetFileSetList())
      names.push_back(fileSet->GetName());
    return names;
  });

  // Must come after the registry's type is registered above, because the loop resolves it. A new
  // kind of filter needs an entry here, for loading and for creation by name, and a
  // TFileSetFilterKind attached in its Describe.
  for (const TClassInfo* filter :
       {&TCZFileSetFilterContains::Class(), &TCZFileSetFilterPathContains::Class(), &TCZFileSetFilterAttribs::Class(),
        &TCZFileSetFilterDate::Class(), &TCZFileSetFilterSize::Class()}) {
    TSerializationRegistry::RegisterClass(*filter);
    TCoreFileSets::FilterRegistry()->RegisterFilter(*filter);
  }
  RegisterScriptFunctions(CoreScriptingService());
}

}  // namespace Norvik::Core
