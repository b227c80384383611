#include "items/itemaction.h"

#include "items/continueonerror.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <span>
#include <variant>

namespace rescalo
{

namespace
{

struct FieldWrite {
    std::string_view name;
    std::variant<std::int16_t, std::string_view> value;
};

// What an item of one kind does to its record. The fields are written in this order.
struct ItemTarget {
    std::string_view indexName;
    std::span<const FieldWrite> fields;
};

constexpr std::array<FieldWrite, 1> crewMemberRestored{{{"Saude", std::int16_t{100}}}};
constexpr std::array<FieldWrite, 2> componentRepaired{
    {{"Estado", std::int16_t{100}}, {"Activo", std::string_view{"S"}}}};

constexpr ItemTarget crewMember{"IndProf", crewMemberRestored};
constexpr ItemTarget shipComponent{"IndPesquisa", componentRepaired};

const ItemTarget* targetOf(ItemKind kind)
{
    switch (kind) {
    case HospitalItem:
        return &crewMember;
    case OficinaItem:
    case ArtefactoItem:
        return &shipComponent;
    default:
        return nullptr;
    }
}

// Asked anew by every step, as the recordset may be gone or never have been opened; a
// window without the data control of the kind fails the step the same way.
TableRecordset& recordsetOf(DataControl* control)
{
    if (control == nullptr)
        throw DatabaseError(SQLITE_MISUSE, "the window holds no data control for this item");
    return control->recordset();
}

} // namespace

std::optional<std::string_view> applyItem(ItemKind kind, const PackDefinition& pack,
                                          DataControl* hospital, DataControl* oficina)
{
    ContinueOnError steps;
    std::optional<std::string_view> outcome;

    if (const ItemTarget* target = targetOf(kind)) {
        DataControl* control = kind == HospitalItem ? hospital : oficina;
        // The load may have found the file locked or missing, and the game may have put
        // another file at its name since: the item goes to the file at the name now.
        if (control != nullptr)
            control->bindAgainIfStale();

        const bool indexSet = steps.run([&] { recordsetOf(control).setIndex(target->indexName); });
        const bool sought = steps.run([&] { recordsetOf(control).seek("=", pack.itemKey); });
        bool noMatch = true;
        const bool tested = steps.run([&] { noMatch = recordsetOf(control).noMatch(); });

        if (indexSet && sought && tested) {
            if (noMatch) {
                outcome = pack.notFoundText;
            } else {
                steps.run([&] { recordsetOf(control).edit(); });
                for (const FieldWrite& field : target->fields)
                    steps.run([&] {
                        std::visit(
                            [&](auto value) {
                                recordsetOf(control).fields(field.name).setValue(value);
                            },
                            field.value);
                    });
                // A found key means the control is there.
                steps.run([&] { control->updateRecord(); });
                outcome = pack.successText;
            }
        }
    }

    if (steps.pendingError())
        outcome = ItemFailureText;
    return outcome;
}

} // namespace rescalo
