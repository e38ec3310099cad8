using System;
using System.Collections.Concurrent;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Threading;

namespace Corzelle.Bridge
{
    /// <summary>Carries out Corzelle's requests in one application domain. Docs/Bridge.md lists them.</summary>
    static class Entry
    {
        static readonly Assembly Self = typeof(Entry).Assembly;
        static readonly ConcurrentDictionary<string, Assembly> Assemblies = new ConcurrentDictionary<string, Assembly>();
        static readonly ConcurrentDictionary<int, object> Instances = new ConcurrentDictionary<int, object>();
        static int lastInstance;
        static volatile string privatePath = "";

        static Entry()
        {
            AppDomain.CurrentDomain.AssemblyResolve += (sender, request) => Probe(request.Name);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Send(long session, string line);

        internal static string Receive(long session, string line)
        {
            try
            {
                return Wire.Write(new object[] { "ok" }.Concat(Perform(Wire.Read(line, session))));
            }
            catch (TargetInvocationException error) when (error.InnerException != null)
            {
                return Failure(error.InnerException);
            }
            catch (Exception error)
            {
                return Failure(error);
            }
        }

        static object[] Perform(object[] request)
        {
            switch ((string)request[0])
            {
                case "load": return new object[] { Load((string)request[1], (string)request[2]) };
                case "create": return Create(Assemblies[(string)request[1]], (string)request[2]);
                case "invoke":
                    return Invoke(Instances[(int)request[1]], (string)request[2], (string)request[3], (object[])request[4]);
                case "release":
                    object released;
                    return new object[] { Instances.TryRemove((int)request[1], out released) };
                default: throw new ArgumentException("Unknown message: " + request[0]);
            }
        }

        static bool Load(string name, string folder)
        {
            privatePath = folder;
            try
            {
                Assemblies[name] = Assembly.Load(name);
                return true;
            }
            catch (FileNotFoundException)
            {
                return false;
            }
        }

        static Assembly Probe(string displayName)
        {
            string name = new AssemblyName(displayName).Name;
            string stem = Path.Combine(privatePath, name);
            string file = new[] { stem + ".dll", stem + ".exe" }.FirstOrDefault(File.Exists);
            return file == null ? null : Assembly.LoadFrom(file);
        }

        static object[] Create(Assembly assembly, string className)
        {
            object instance = assembly.CreateInstance(className, ignoreCase: true);
            if (instance == null) return new object[0];
            int id = Interlocked.Increment(ref lastInstance);
            Instances[id] = instance;
            var interfaces = instance.GetType().GetInterfaces().Where(type => type.Assembly == Self);
            return new object[] { id, interfaces.Select(type => type.Name).ToArray() };
        }

        static object[] Invoke(object instance, string interfaceName, string name, object[] arguments)
        {
            if (interfaceName == "")
            {
                const BindingFlags flags = BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.Instance;
                return new[] { instance.GetType().InvokeMember(name, flags, null, instance, arguments) };
            }
            MethodInfo method = Self.GetType("Corzelle.CustomActions." + interfaceName).GetMethod(name);
            object result = method.Invoke(instance, arguments);
            var references = method.GetParameters().Where(parameter => parameter.ParameterType.IsByRef);
            return new[] { result }.Concat(references.Select(parameter => arguments[parameter.Position])).ToArray();
        }

        static string Failure(Exception error)
        {
            Exception inner = error.InnerException;
            string text = error + (inner == null ? "" : "\n" + inner);
            string stackTrace = error.StackTrace + (inner == null ? "" : "\n" + inner.StackTrace);
            return Wire.Write(new object[] { "error", WithoutOurCall(text), error.Source, WithoutOurCall(stackTrace) });
        }

        /// <summary>Drops the frames of the reflection through which the user's method was called, which end a trace
        /// and say nothing to its author.</summary>
        static string WithoutOurCall(string trace)
        {
            if (trace == null) return null;
            string[] lines = trace.Split('\n');
            int ours = Array.FindLastIndex(lines, line => line.Contains("(wrapper managed-to-native) System.Reflection.Runtime"));
            bool isLast = ours >= 0 && lines.Skip(ours + 1).All(line => line.TrimStart().StartsWith("at System.Reflection."));
            return isLast ? string.Join("\n", lines.Take(ours)) : trace;
        }
    }
}
