/*
 * Stores the component types by name and answers lookups by type, field and operation name. Call
 * chains these: the component's type name leads to its TypeInfo, which yields the operation to
 * run. Unknown names give null or false rather than an error.
 */
#include "engine/data/TypeRegistry.h"

namespace eng {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
    for (auto& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::string base) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->base = std::move(base);
    // The reference names the heap object, so it stays valid after the map takes the pointer;
    // adding an existing name destroys the earlier TypeInfo.
    TypeInfo& ref = *info;
    types_[std::move(name)] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

bool TypeRegistry::Call(Component* c, std::string_view operation, const MessageArg& arg) const {
    const TypeInfo* info = Find(c->TypeName());
    if (!info) return false;
    const OperationInfo* op = info->FindOperation(operation);
    if (!op) return false;
    op->call(c, arg);
    return true;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (auto& [n, _] : types_) names.push_back(n);
    return names;
}

}  // namespace eng
