// What the author of a .NET action implements. Contexts and the other objects of Corzelle are dynamic: their members
// are those that scripts see, and they can be used until the call returns.

namespace Corzelle.CustomActions
{
    /// <summary>An action that does its work itself, or makes a decision.</summary>
    public interface ICustomAction
    {
        bool Validate(dynamic context);
        bool Execute(dynamic context);
        bool GetCanTerminate();
        /// <summary>Called from another thread while Execute runs.</summary>
        void Terminate(dynamic context);
    }

    /// <summary>An action that runs a program. Answering false fails it.</summary>
    public interface ICustomExecuteAction
    {
        bool Validate(dynamic context);
        string GetExecutablePath(dynamic context);
        string GetStartDir(dynamic context);
        bool GetCommandLine(dynamic context, dynamic commandLine);
        bool BeforeExecute(dynamic context, dynamic commandLine, ref bool redirectStdOut, ref bool redirectStdErr,
                           ref bool liveCapture, ref bool hideWindow, ref bool waitForCompletion);
        void OnStdOut(dynamic context, string text);
        void OnStdErr(dynamic context, string text);
        bool InterpretResult(dynamic context, int exitCode);
        bool OnSuccess(dynamic context, int exitCode);
        bool OnFailure(dynamic context, int exitCode);
    }

    /// <summary>An action that runs its children once for each item.</summary>
    public interface ICustomIteratorAction
    {
        bool Validate(dynamic context);
        bool InitialiseIterator(dynamic context, dynamic items);
        /// <summary>The iteration counts from 1.</summary>
        string GetCurrentValue(dynamic context, dynamic items, int iteration);
        bool IsVariableCompulsory(dynamic context);
    }

    public interface ICustomActionDesignTime
    {
        void OnLoaded(dynamic context);
        void OnPropertiesChanged(dynamic context);
    }

    public interface ICustomActionDesignTimeCleanup
    {
        void CleanUp(dynamic context);
    }

    public interface ICustomActionRenameVariables
    {
        void RenameVariables(dynamic context, dynamic renames);
    }

    /// <summary>Mail between the running actions of a plug-in. Each action registers its own mailbox, whose Deliver
    /// hands a message to that action; what reaches whom is the implementer's choice.</summary>
    public interface ICustomActionMailbox
    {
        void Register(dynamic mailbox);
        void UnRegister(dynamic mailbox);
        /// <summary>The message has a Name and Params; both it and the context last until the call returns.</summary>
        void SendToAll(dynamic message, dynamic context);
    }
}
