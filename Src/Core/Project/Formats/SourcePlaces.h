#pragma once

#include <optional>

#include "Core/Serialization/SerializableObject.h"

namespace Norvik::Core {

/// Where an object that was read from a project text began: "file, line n", as the reader's own messages say it.
struct TSourcePlace {
  String FileName;
  int Line{0};

  String Text() const;
};

/// Remembers where each object of a project text began, so that a problem found after the load (an action that does
/// not validate, a default value that does not expand) can be told with the line, as the reader's warnings are. An
/// object made otherwise, or gone, has no place. Any thread may note and ask.
void NoteSourcePlace(ISerializable& object, StringView fileName, int line);
std::optional<TSourcePlace> SourcePlaceOf(const ISerializable& object);

}  // namespace Norvik::Core
