/*
 * Looks up rows by key, never throwing on a miss for converted keys.
 */
#include "game/tables/TableObject.h"

namespace Tables {

TableObjectRow* TableObject::FindByPrimaryKey(const TableValue& key, bool throwError) {
    return TableFile<TableObjectRow>::FindByPrimaryKey(key, key.converted() ? false : throwError);
}

}  // namespace Tables
