#pragma once

// In a namespace and not a C symbol, or the loader would find it in every plug-in that lacks its own.
namespace Norvik::Core::CLRHostReg {

/// Adds Python, PowerShell and .NET actions, and loads none of them. A host calls it after `InitCore`, and before it
/// loads custom action packages. When there is no .NET it raises, and only the actions are missing. A second call does
/// nothing.
void CZRegister();

}  // namespace Norvik::Core::CLRHostReg
