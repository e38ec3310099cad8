// The loggers that the MSBuild action attaches. CorzelleLogger writes each event of a build as one line "|NN|text" on
// standard output, which the action turns into its log: 13 a project starts, 14 a target starts, 16 and 17 a target
// ends well or badly, 19 and 18 the same for a project, 10 a message, 11 a warning, 12 an error. A text of several
// lines goes on as lines of tag 10. NullLogger writes nothing, so that a quiet build has a logger that shows nothing.

using System;
using System.IO;
using Microsoft.Build.Framework;

// The action names the classes without a namespace, and the builder finds them only so.

public class CorzelleLogger : ILogger {
  LoggerVerbosity verbosity = LoggerVerbosity.Normal;

  public LoggerVerbosity Verbosity { get; set; }
  public string Parameters { get; set; }

  public void Initialize(IEventSource source) {
    verbosity = FindVerbosity();
    source.ProjectStarted += (sender, e) => Write(13, e.ProjectFile);
    source.ProjectFinished += (sender, e) =>
        Write(e.Succeeded ? 19 : 18, "Done building project \"" + Path.GetFileName(e.ProjectFile) + "\"" +
                                         (e.Succeeded ? "." : " -- FAILED."));
    source.TargetStarted += (sender, e) => Write(14, e.TargetName);
    source.TargetFinished += (sender, e) => Write(e.Succeeded ? 16 : 17, "");
    source.MessageRaised += (sender, e) => {
      if (Shows(e.Importance)) Write(10, e.Message);
    };
    source.WarningRaised += (sender, e) =>
        Write(11, Describe(e.File, e.LineNumber, e.ColumnNumber, "warning", e.Code, e.Message));
    source.ErrorRaised += (sender, e) =>
        Write(12, Describe(e.File, e.LineNumber, e.ColumnNumber, "error", e.Code, e.Message));
  }

  public void Shutdown() {}

  bool Shows(MessageImportance importance) {
    switch (importance) {
      case MessageImportance.High: return verbosity >= LoggerVerbosity.Minimal;
      case MessageImportance.Normal: return verbosity >= LoggerVerbosity.Normal;
      default: return verbosity >= LoggerVerbosity.Detailed;
    }
  }

  /// The logger's parameter "verbosity=..." holds; otherwise the build's switch, which not every builder passes on.
  LoggerVerbosity FindVerbosity() {
    foreach (string parameter in (Parameters ?? "").Split(';')) {
      string[] pair = parameter.Split(new[] {'='}, 2);
      if (pair.Length == 2 && pair[0].Trim().ToLowerInvariant() == "verbosity") return Parse(pair[1].Trim());
    }
    foreach (string argument in Environment.GetCommandLineArgs()) {
      string lower = argument.ToLowerInvariant();
      foreach (string name in new[] {"/v:", "-v:", "/verbosity:", "-verbosity:"}) {
        if (lower.StartsWith(name)) return Parse(lower.Substring(name.Length));
      }
    }
    return Verbosity == LoggerVerbosity.Quiet ? LoggerVerbosity.Normal : Verbosity;
  }

  static LoggerVerbosity Parse(string text) {
    switch (text.ToLowerInvariant()) {
      case "q": case "quiet": return LoggerVerbosity.Quiet;
      case "m": case "minimal": return LoggerVerbosity.Minimal;
      case "d": case "detailed": return LoggerVerbosity.Detailed;
      case "diag": case "diagnostic": return LoggerVerbosity.Diagnostic;
      default: return LoggerVerbosity.Normal;
    }
  }

  static string Describe(string file, int line, int column, string kind, string code, string message) {
    string place = string.IsNullOrEmpty(file) ? "" : file + (line > 0 ? "(" + line + "," + column + ")" : "") + ": ";
    return place + kind + (string.IsNullOrEmpty(code) ? "" : " " + code) + ": " + message;
  }

  static void Write(int tag, string text) {
    string[] lines = (text ?? "").Replace("\r\n", "\n").Split('\n');
    Console.Out.WriteLine("|" + tag + "|" + lines[0]);
    for (int i = 1; i < lines.Length; ++i) Console.Out.WriteLine("|10|" + lines[i]);
  }
}

public class NullLogger : ILogger {
  public LoggerVerbosity Verbosity { get; set; }
  public string Parameters { get; set; }
  public void Initialize(IEventSource source) {}
  public void Shutdown() {}
}
