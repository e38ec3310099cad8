#pragma once

// The XML format of ".czx8" files. Below the root element "corzelle", an object is an element named by its stored type
// name, which holds an element for each property and then one for each child. Values are escaped once more than XML
// itself asks for.

#include "Core/Project/Project.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

/// Elements of unknown classes and properties are skipped. Raises unless the document holds a project.
Ref<ICZProject> ReadXmlProject(const Xml::TDocument& document);

/// The document declares the encoding that `GetFileEncoding` names. Raises for an object that cannot be stored.
Xml::TDocument WriteXmlProject(ICZProject& project);

/// A copy of `source` by way of this format, as a part of `root`. Without a root, `source` must be a project.
Ref<ISerializable> CopyXMLObject(ISerializable& source, ICZProject* root);

}  // namespace Norvik::Core
