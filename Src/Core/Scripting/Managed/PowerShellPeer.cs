using System.IO;
using System.Management.Automation;

namespace Corzelle.Bridge
{
    /// <summary>The PowerShell host's end of the socket, in place of the bridge assembly's internal call.</summary>
    public static class Entry
    {
        static StreamReader reader;
        static StreamWriter writer;

        public static void Open(Stream socket)
        {
            reader = new StreamReader(socket);
            writer = new StreamWriter(socket) { AutoFlush = true };
            Wire.Unwrap = value => value is PSObject ? ((PSObject)value).BaseObject : value;
        }

        public static object[] Receive() => Wire.Read(reader.ReadLine(), 0);

        public static void Post(object[] message)
        {
            lock (writer) writer.WriteLine(Wire.Write(message));
        }

        internal static string Send(long session, string line)
        {
            lock (writer)
            {
                writer.WriteLine(line);
                return reader.ReadLine();
            }
        }
    }
}
