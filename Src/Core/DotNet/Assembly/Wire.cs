using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using System.Text;

namespace Corzelle.Bridge
{
    /// <summary>Messages as lines of JSON, of which the protocol uses arrays, strings, Booleans and null.</summary>
    static class Wire
    {
        static readonly CultureInfo Invariant = CultureInfo.InvariantCulture;

        /// <summary>Takes a value out of the wrapper in which a peer holds it.</summary>
        internal static Func<object, object> Unwrap = value => value;

        internal static string Write(IEnumerable<object> values) => "[" + string.Join(",", values.Select(Encode)) + "]";

        internal static object[] Read(string line, long session)
        {
            int position = 0;
            return ((object[])Parse(line, ref position)).Select(value => Decode(value, session)).ToArray();
        }

        static string Encode(object value)
        {
            value = Unwrap(value);
            if (value == null) return "null";
            if (value is bool) return (bool)value ? "true" : "false";
            if (value is string || value is char) return Quote(value.ToString());
            if (value is HostObject) return Typed("object", ((HostObject)value).Handle);
            if (value is DateTime) return Typed("date", ((DateTime)value).ToOADate().ToString("R", Invariant));
            if (value is double || value is float || value is decimal)
                return Typed("float", Convert.ToDouble(value).ToString("R", Invariant));
            if (value is Enum || value.GetType().IsPrimitive) return Typed("int", Convert.ToInt64(value).ToString(Invariant));
            if (value is IList) return Write(new object[] { "list" }.Concat(((IList)value).Cast<object>()));
            return Quote(value.ToString());
        }

        static string Typed(string type, string text) => Write(new object[] { type, text });

        static string Quote(string text)
        {
            var quoted = new StringBuilder("\"");
            foreach (char c in text)
            {
                if (c >= ' ' && c <= '~' && c != '"' && c != '\\') quoted.Append(c);
                else quoted.Append("\\u").Append(((int)c).ToString("x4"));
            }
            return quoted.Append('"').ToString();
        }

        static object Decode(object value, long session)
        {
            var typed = value as object[];
            if (typed == null) return value;
            switch ((string)typed[0])
            {
                case "list": return typed.Skip(1).Select(item => Decode(item, session)).ToArray();
                case "object": return new HostObject(session, (string)typed[1]);
                case "float": return double.Parse((string)typed[1], Invariant);
                case "date": return DateTime.FromOADate(double.Parse((string)typed[1], Invariant));
                default:
                    long number = long.Parse((string)typed[1], Invariant);
                    return number == (int)number ? (object)(int)number : number;
            }
        }

        // The line comes from Corzelle's own writer, so it is well-formed.
        static object Parse(string line, ref int position)
        {
            while (line[position] == ',' || line[position] == ' ') position++;
            switch (line[position++])
            {
                case '"': return ParseString(line, ref position);
                case 'n': position += "ull".Length; return null;
                case 't': position += "rue".Length; return true;
                case 'f': position += "alse".Length; return false;
            }
            var items = new List<object>();
            while (line[position] != ']') items.Add(Parse(line, ref position));
            position++;
            return items.ToArray();
        }

        static string ParseString(string line, ref int position)
        {
            var text = new StringBuilder();
            for (char c; (c = line[position++]) != '"'; text.Append(c))
            {
                if (c != '\\') continue;
                c = line[position++];
                int named = "bfnrt".IndexOf(c);
                if (named >= 0) c = "\b\f\n\r\t"[named];
                else if (c == 'u') c = (char)Convert.ToInt32(line.Substring((position += 4) - 4, 4), 16);
            }
            return text.ToString();
        }
    }
}
