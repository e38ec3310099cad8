using System;
using System.Dynamic;
using System.Linq;

namespace Corzelle.Bridge
{
    /// <summary>A call of one of Corzelle's objects failed.</summary>
    [Serializable]
    public sealed class HostException : Exception
    {
        public HostException(string message) : base(message) { }
    }

    /// <summary>One of Corzelle's objects, or a member of it that takes indexes. Forwards every use by name.</summary>
    sealed class HostObject : DynamicObject
    {
        internal readonly string Handle;
        readonly long session;
        readonly string indexedMember;

        internal HostObject(long session, string handle, string indexedMember = "")
        {
            this.session = session;
            this.indexedMember = indexedMember;
            Handle = handle;
        }

        public override bool TryGetMember(GetMemberBinder binder, out object result)
        {
            bool isIndexed = "indexed".Equals(Ask("describe", binder.Name));
            result = isIndexed ? new HostObject(session, Handle, binder.Name) : Ask("get", binder.Name);
            return true;
        }

        public override bool TrySetMember(SetMemberBinder binder, object value)
        {
            Ask("put", binder.Name, new[] { value });
            return true;
        }

        public override bool TryInvokeMember(InvokeMemberBinder binder, object[] arguments, out object result)
        {
            object[] reply = Reply("call", binder.Name, arguments);
            result = reply[1];
            // The binder writes back only those that the caller passed by reference.
            Array.Copy(reply, 2, arguments, 0, Math.Min(arguments.Length, reply.Length - 2));
            return true;
        }

        public override bool TryGetIndex(GetIndexBinder binder, object[] indexes, out object result)
        {
            result = Ask("get", indexedMember, indexes);
            return true;
        }

        public override bool TrySetIndex(SetIndexBinder binder, object[] indexes, object value)
        {
            Ask("put", indexedMember, new[] { value }.Concat(indexes).ToArray());
            return true;
        }

        object Ask(string verb, string name, params object[] arguments) => Reply(verb, name, arguments)[1];

        object[] Reply(string verb, string name, object[] arguments)
        {
            string request = Wire.Write(new object[] { verb, this, name }.Concat(arguments));
            object[] reply = Wire.Read(Entry.Send(session, request), session);
            if (!"ok".Equals(reply[0])) throw new HostException((string)reply[1]);
            return reply;
        }
    }
}
