// The default rows: everything granted, supplies handling "A" (both links), warehouse "01".
#include "environment/store/default_data.h"

#include <string>

namespace store {

void WriteDefaultData(Database& db, std::string_view user) {
    db.Prepare("INSERT INTO users (name, user_group, company, paso, a_adi, a_mod, a_bor, a_veronly)"
               " VALUES (?, 'ADM', '01', '1', 1, 1, 1, 0)")
        .Bind(user)
        .Run();
    // Entries are checked one by one against refused_procedures, which starts empty.
    db.Execute("INSERT INTO process_control (process, answer) VALUES ('Kevo:TreeApp', '1')");
    db.Prepare("INSERT INTO system_variables (identifier, value) VALUES (?, 'A')")
        .Bind("ManejoDotacion" + std::string(user))
        .Run();
    db.Execute("INSERT INTO system_variables (identifier, value) VALUES ('Xdot:BodegaInv', '01');"
               "INSERT INTO table_drivers (table_name, driver) VALUES ('TAO', 'SQLite'),"
               " ('VSY', 'SQLite');"
               "INSERT INTO TAO (MARCA) VALUES ('N');"
               "INSERT INTO VSY (ENVIOINCAP) VALUES ('01');");
}

} // namespace store
