#include "Core/Project/Formats/SourcePlaces.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

struct TNotedPlace {
  TWeakReference<ISerializable> Object;
  std::shared_ptr<const String> FileName;
  int Line;
};

/// The places of the objects that live, by the object; a name that a dead object leaves may be taken by a new one.
class TSourcePlaces {
 public:
  void Note(ISerializable& object, StringView fileName, int line) {
    const std::scoped_lock lock(FLock);
    if (!FFileName || *FFileName != fileName) FFileName = std::make_shared<const String>(fileName);
    FPlaces.insert_or_assign(&object, TNotedPlace{&object, FFileName, line});
    // Each project that a host loads adds its objects, and those of the one it closed go: sweep them now and then.
    if (FPlaces.size() >= 2 * FSizeAfterSweep) {
      std::erase_if(FPlaces, [](const auto& entry) { return !entry.second.Object.IsAlive(); });
      FSizeAfterSweep = std::max<size_t>(FPlaces.size(), 1024);
    }
  }

  std::optional<TSourcePlace> Find(const ISerializable& object) const {
    const std::scoped_lock lock(FLock);
    const auto found = FPlaces.find(&object);
    if (found == FPlaces.end() || found->second.Object.Data().Get() != &object) return std::nullopt;
    return TSourcePlace{*found->second.FileName, found->second.Line};
  }

 private:
  mutable std::mutex FLock;
  std::unordered_map<const ISerializable*, TNotedPlace> FPlaces;
  std::shared_ptr<const String> FFileName;
  size_t FSizeAfterSweep{1024};
};

TSourcePlaces& Places() {
  static TSourcePlaces places;
  return places;
}

}  // namespace

String TSourcePlace::Text() const {
  return FileName.empty() ? Format(u"line %d", Line) : Format(u"%s, line %d", FileName, Line);
}

void NoteSourcePlace(ISerializable& object, StringView fileName, int line) { Places().Note(object, fileName, line); }

std::optional<TSourcePlace> SourcePlaceOf(const ISerializable& object) { return Places().Find(object); }

}  // namespace Norvik::Core
