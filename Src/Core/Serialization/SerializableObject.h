#pragma once

#include <functional>

#include "Core/Classes/Persistent.h"

namespace Norvik::Core {

CZ_ENUM(TObjectState, osReading, osWriting, osDestroying);
using TObjectStates = TSet<TObjectState>;

class TSerializableObject;
using ISerializable = TSerializableObject;
using TSerializeChildProc = std::function<void(ISerializable& child)>;

/// An object was handed a child of a kind that it cannot hold.
CZ_EXCEPTION(EChildNotAccepted, Exception);

/// The base of everything that a project file stores: an id, the properties of its table, and child objects.
///
/// A reader makes an object with `TSerializationRegistry::CreateObject`, gives it its root, sets its properties, adds
/// its children once each is complete, and then calls `Loaded`.
class TSerializableObject : public TPersistent {
  CZ_CLASS(TSerializableObject, TPersistent)
 public:
  TSerializableObject();

  /// Set by readers and writers around their work.
  TObjectStates ObjectStates;
  bool IsReading() const { return ObjectStates.Contains(TObjectState::osReading); }

  /// The name under which a reader found the object's class; empty for an object that no reader made.
  StringView GetOriginalClass() const { return FIsFoundAsStored ? ClassType().Head().StoredName : FOriginalClass; }

  /// Visits the children in the order in which they are stored.
  virtual void GetChildren(const TSerializeChildProc& /*visit*/) {}
  /// Adopts a child that was read. One of a kind that it cannot hold is either ignored or refused with
  /// `EChildNotAccepted`.
  virtual void AddChildObject(const Ref<ISerializable>& /*child*/) {}
  virtual void Loaded() {}
  /// The present name of a property that a file holds under `name`.
  virtual String GetRenamedProperty(StringView name) const { return String(name); }

  /// The root of the tree, which is held weakly; null when there is none.
  Ref<ISerializable> GetRootObject() const { return FRootObject.Data(); }
  void SetRootObject(ISerializable* root) { FRootObject = root; }

  virtual const String& GetObjectID() const { return FId; }
  virtual void SetObjectID(StringView id) { FId = id; }
  /// The id to store: an object that has none is given one first.
  String RequireObjectID();
  /// Both give this object and all below it new ids; descendants tell them apart.
  virtual void ResetID();
  virtual void ResetAllIDs();
  /// Lets the objects below that keep an earlier id go back to it.
  virtual void RestoreID();

 protected:
  /// Called after `Create` on an object that a reader makes. `parent` is the object being read, or null for a root.
  virtual void CreateIn(ISerializable* /*parent*/) {}

 private:
  friend class TSerializationRegistry;

  String FId;
  /// A name other than the class's own stored name, which most files use. That one stays in the class's table and is
  /// not copied.
  String FOriginalClass;
  bool FIsFoundAsStored{false};
  TWeakReference<ISerializable> FRootObject;
};

/// An object that chooses its stored type name at run time.
class ISerializeAs : public virtual IInterface {
 public:
  virtual String GetSerializeName() const = 0;
};

CZ_ENUM(TCustomPropType, ptString, ptInteger, ptBoolean, ptDouble, ptDateTime, ptStrings);

class ICustomPropertyWriter {
 public:
  virtual ~ICustomPropertyWriter() = default;
  virtual void WriteProperty(StringView name, TCustomPropType type, StringView value) = 0;
};

/// An object with stored properties that are not rows of its table, since they are known only at run time.
class ICustomPropertyObject : public virtual IInterface {
 public:
  virtual void UpdateProperty(StringView name, StringView value) = 0;
  virtual bool HasProperty(StringView name) const = 0;
  virtual void WriteProperties(ICustomPropertyWriter& writer) = 0;
};

}  // namespace Norvik::Core
