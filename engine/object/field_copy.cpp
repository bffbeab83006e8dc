/*
 * Copies an object's fields by following run-time type descriptions. CopyFields walks the class's
 * field table and hands each value to CopyFieldValue, which recurses through lists and structs
 * until it reaches a reference or a plain value. The remap goes down unchanged, so references
 * nested at any depth are redirected too.
 */
#include "engine/object/field_copy.h"

namespace engine {

void CopyFieldValue(const FieldType& type, void* dst, const void* src, const ObjectRemap& remap) {
    switch (type.kind) {
        case FieldKind::ObjectRef: {
            // Every Ref<T> is one handle; write it directly.
            auto* d = static_cast<detail::Handle*>(dst);
            Object* target = detail::LookupObject(*static_cast<const detail::Handle*>(src));
            // A target absent from the map is outside the copied tree and stays shared; a null or
            // dead source becomes an empty handle.
            if (target) {
                auto it = remap.find(target);
                if (it != remap.end()) target = it->second;
            }
            *d = target ? target->handle() : detail::Handle{};
            break;
        }
        case FieldKind::List: {
            size_t n = type.listSize(src);
            // Resized before the loop, so the element addresses taken there belong to the final
            // storage.
            type.listResize(dst, n);
            for (size_t i = 0; i < n; ++i)
                CopyFieldValue(*type.element, type.listAt(dst, i), type.listAt(const_cast<void*>(src), i),
                               remap);
            break;
        }
        case FieldKind::Struct:
            for (const FieldInfo& f : *type.structFields())
                CopyFieldValue(*f.type, f.In(dst), f.In(src), remap);
            break;
        default:
            type.copy(dst, src);
            break;
    }
}

void CopyFields(const ClassInfo& type, Object& dst, const Object& src, const ObjectRemap& remap) {
    for (const FieldInfo* f : type.AllFields())
        CopyFieldValue(*f->type, f->In(static_cast<void*>(&dst)), f->In(static_cast<const void*>(&src)),
                       remap);
}

}  // namespace engine
