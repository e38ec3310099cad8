// The library comes first, since it configures its own header.
#include "duktape.c"
// Ours.
#include "Platform/JavaScript/Duktape.h"

namespace Norvik::JavaScript {

bool IsFetchForCall(duk_context* context) {
  const duk_activation* caller = context->callstack_curr ? context->callstack_curr->parent : nullptr;
  if (!caller || !caller->curr_pc) return false;
  // The saved position is already past the instruction in progress, hence the step back. The mask
  // drops the two low bits, which tell only the operand forms apart.
  const unsigned operation = caller->curr_pc[-1] & 0xfc;
  return operation == DUK_OP_GETPROPC || operation == DUK_OP_CSVAR;
}

bool IsDate(duk_context* context, duk_idx_t index) {
  return duk_get_hobject_with_class(context, index, DUK_HOBJECT_CLASS_DATE) != nullptr;
}

void SetOuterScope(duk_context* context) {
  duk_hthread* thr = context;  // the library's macros expect this name
  duk_hobject* proxy = duk_require_hobject(thr, -1);
  duk_hobjenv* scope =
      duk_hobjenv_alloc(thr, DUK_HOBJECT_FLAG_EXTENSIBLE | DUK_HOBJECT_CLASS_AS_FLAGS(DUK_HOBJECT_CLASS_OBJENV));
  scope->target = proxy;
  // The field is written directly, so without this count the pop below could free the Proxy.
  DUK_HOBJECT_INCREF(thr, proxy);
  // Name lookup climbs these prototypes, so a name that the global scope lacks reaches the Proxy
  // next.
  DUK_HOBJECT_SET_PROTOTYPE_UPDREF(thr, thr->builtins[DUK_BIDX_GLOBAL_ENV], &scope->obj);
  duk_pop(thr);
}

}  // namespace Norvik::JavaScript
