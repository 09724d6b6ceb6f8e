// Version 1 is the schema the first store files were created with.
#include "environment/store/migrations.h"

#include <array>
#include <set>
#include <string>

#include "environment/common/translation.h"

namespace store {
namespace {

constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE users (
    name TEXT PRIMARY KEY,
    user_group TEXT NOT NULL DEFAULT '',
    company TEXT NOT NULL DEFAULT '',
    paso TEXT NOT NULL DEFAULT '',
    a_adi INTEGER NOT NULL DEFAULT 0,
    a_mod INTEGER NOT NULL DEFAULT 0,
    a_bor INTEGER NOT NULL DEFAULT 0,
    a_veronly INTEGER NOT NULL DEFAULT 0,
    password_hash TEXT
);
CREATE TABLE refused_procedures (
    user_name TEXT NOT NULL,
    procedure TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (user_name, procedure)
);
CREATE TABLE process_control (
    process TEXT PRIMARY KEY COLLATE NOCASE,
    answer TEXT NOT NULL
);
CREATE TABLE control_security (
    process TEXT NOT NULL COLLATE NOCASE,
    control TEXT NOT NULL COLLATE NOCASE,
    user_group TEXT NOT NULL,
    answer TEXT NOT NULL,
    PRIMARY KEY (process, control, user_group)
);
CREATE TABLE system_variables (
    identifier TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE table_drivers (
    table_name TEXT PRIMARY KEY COLLATE NOCASE,
    driver TEXT NOT NULL
);
CREATE TABLE TAO (MARCA TEXT NOT NULL DEFAULT '');
CREATE TABLE VSY (ENVIOINCAP TEXT NOT NULL DEFAULT '');
CREATE TABLE driver_commands (
    id {id},
    table_name TEXT NOT NULL,
    command TEXT NOT NULL,
    sent_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
)sql";

// A value longer than the fixed-width global it is copied into would be cut on its way to a
// security decision: user names hold at most 40 bytes (ZEG:USUARIO), user groups 4 (ZEG:GRUPO),
// companies 20 (GLO:COMPANIA) and the step 1 (ZEG:PASO). SQLite cannot add a constraint to a table
// without rebuilding it, so it checks new and changed rows with triggers; rows already there are
// left as they are, and the host refuses to sign in a user whose row does not fit.
constexpr std::string_view kFittingValuesSqlite = R"sql(
CREATE TRIGGER users_values_fit_insert BEFORE INSERT ON users BEGIN
    SELECT RAISE(ABORT, 'users.name holds at most 40 bytes')
        WHERE length(CAST(NEW.name AS BLOB)) > 40;
    SELECT RAISE(ABORT, 'users.user_group holds at most 4 bytes')
        WHERE length(CAST(NEW.user_group AS BLOB)) > 4;
    SELECT RAISE(ABORT, 'users.company holds at most 20 bytes')
        WHERE length(CAST(NEW.company AS BLOB)) > 20;
    SELECT RAISE(ABORT, 'users.paso holds at most 1 byte')
        WHERE length(CAST(NEW.paso AS BLOB)) > 1;
END;
CREATE TRIGGER users_values_fit_update BEFORE UPDATE OF name, user_group, company, paso ON users
BEGIN
    SELECT RAISE(ABORT, 'users.name holds at most 40 bytes')
        WHERE length(CAST(NEW.name AS BLOB)) > 40;
    SELECT RAISE(ABORT, 'users.user_group holds at most 4 bytes')
        WHERE length(CAST(NEW.user_group AS BLOB)) > 4;
    SELECT RAISE(ABORT, 'users.company holds at most 20 bytes')
        WHERE length(CAST(NEW.company AS BLOB)) > 20;
    SELECT RAISE(ABORT, 'users.paso holds at most 1 byte')
        WHERE length(CAST(NEW.paso AS BLOB)) > 1;
END;
CREATE TRIGGER refused_user_fits_insert BEFORE INSERT ON refused_procedures BEGIN
    SELECT RAISE(ABORT, 'refused_procedures.user_name holds at most 40 bytes')
        WHERE length(CAST(NEW.user_name AS BLOB)) > 40;
END;
CREATE TRIGGER refused_user_fits_update BEFORE UPDATE OF user_name ON refused_procedures BEGIN
    SELECT RAISE(ABORT, 'refused_procedures.user_name holds at most 40 bytes')
        WHERE length(CAST(NEW.user_name AS BLOB)) > 40;
END;
CREATE TRIGGER control_group_fits_insert BEFORE INSERT ON control_security BEGIN
    SELECT RAISE(ABORT, 'control_security.user_group holds at most 4 bytes')
        WHERE length(CAST(NEW.user_group AS BLOB)) > 4;
END;
CREATE TRIGGER control_group_fits_update BEFORE UPDATE OF user_group ON control_security BEGIN
    SELECT RAISE(ABORT, 'control_security.user_group holds at most 4 bytes')
        WHERE length(CAST(NEW.user_group AS BLOB)) > 4;
END;
)sql";

// NOT VALID: rows already there are left as they are; every new or changed row is checked.
constexpr std::string_view kFittingValuesPostgresql = R"sql(
ALTER TABLE users
    ADD CONSTRAINT name_holds_at_most_40_bytes CHECK (octet_length(name) <= 40) NOT VALID,
    ADD CONSTRAINT user_group_holds_at_most_4_bytes CHECK (octet_length(user_group) <= 4) NOT VALID,
    ADD CONSTRAINT company_holds_at_most_20_bytes CHECK (octet_length(company) <= 20) NOT VALID,
    ADD CONSTRAINT paso_holds_at_most_1_byte CHECK (octet_length(paso) <= 1) NOT VALID;
ALTER TABLE refused_procedures
    ADD CONSTRAINT user_name_holds_at_most_40_bytes CHECK (octet_length(user_name) <= 40) NOT VALID;
ALTER TABLE control_security
    ADD CONSTRAINT user_group_holds_at_most_4_bytes CHECK (octet_length(user_group) <= 4) NOT VALID;
)sql";

// Who may read other users' menus and the launches of everyone. Users already there get no right;
// the one user of a new database, the signed-in one, is its administrator.
constexpr std::string_view kVersion3 = R"sql(
ALTER TABLE users ADD COLUMN administrator INTEGER NOT NULL DEFAULT 0;
)sql";
constexpr std::string_view kVersion3Created = "UPDATE users SET administrator = 1";

// Every launch from the menu and every start that failed; never a password or the parameter text
// that carries it. Times are UTC, "YYYY-MM-DD HH:MM:SS", so that they order as text.
constexpr std::string_view kVersion4 = R"sql(
CREATE TABLE launch_audit (
    id {id},
    launched_at TEXT NOT NULL,
    os_user TEXT NOT NULL,
    user_name TEXT NOT NULL,
    procedure_key TEXT NOT NULL,
    row_text TEXT NOT NULL,
    kind TEXT NOT NULL,
    thread_or_process INTEGER NOT NULL,
    outcome TEXT NOT NULL,
    reason TEXT NOT NULL
);
CREATE INDEX launch_audit_by_time ON launch_audit (launched_at);
)sql";

// The globals are blank-padded, so "vv " and "vv" are one value to the menu while the database
// tells them apart: a name, group or company with a blank at either end would reach the security
// rules as someone else's. New and changed rows are checked; rows already there are reported by
// init-db, match lookups by their trimmed form, and keep their user from signing in.
constexpr std::string_view kUnpaddedValuesSqlite = R"sql(
CREATE TRIGGER users_values_unpadded_insert BEFORE INSERT ON users BEGIN
    SELECT RAISE(ABORT, 'users.name may not start or end with a blank')
        WHERE NEW.name <> trim(NEW.name);
    SELECT RAISE(ABORT, 'users.user_group may not start or end with a blank')
        WHERE NEW.user_group <> trim(NEW.user_group);
    SELECT RAISE(ABORT, 'users.company may not start or end with a blank')
        WHERE NEW.company <> trim(NEW.company);
END;
CREATE TRIGGER users_values_unpadded_update BEFORE UPDATE OF name, user_group, company ON users
BEGIN
    SELECT RAISE(ABORT, 'users.name may not start or end with a blank')
        WHERE NEW.name <> trim(NEW.name);
    SELECT RAISE(ABORT, 'users.user_group may not start or end with a blank')
        WHERE NEW.user_group <> trim(NEW.user_group);
    SELECT RAISE(ABORT, 'users.company may not start or end with a blank')
        WHERE NEW.company <> trim(NEW.company);
END;
CREATE TRIGGER refused_user_unpadded_insert BEFORE INSERT ON refused_procedures BEGIN
    SELECT RAISE(ABORT, 'refused_procedures.user_name may not start or end with a blank')
        WHERE NEW.user_name <> trim(NEW.user_name);
END;
CREATE TRIGGER refused_user_unpadded_update BEFORE UPDATE OF user_name ON refused_procedures
BEGIN
    SELECT RAISE(ABORT, 'refused_procedures.user_name may not start or end with a blank')
        WHERE NEW.user_name <> trim(NEW.user_name);
END;
CREATE TRIGGER control_group_unpadded_insert BEFORE INSERT ON control_security BEGIN
    SELECT RAISE(ABORT, 'control_security.user_group may not start or end with a blank')
        WHERE NEW.user_group <> trim(NEW.user_group);
END;
CREATE TRIGGER control_group_unpadded_update BEFORE UPDATE OF user_group ON control_security
BEGIN
    SELECT RAISE(ABORT, 'control_security.user_group may not start or end with a blank')
        WHERE NEW.user_group <> trim(NEW.user_group);
END;
)sql";

constexpr std::string_view kUnpaddedValuesPostgresql = R"sql(
ALTER TABLE users
    ADD CONSTRAINT name_may_not_start_or_end_with_a_blank CHECK (name = btrim(name)) NOT VALID,
    ADD CONSTRAINT user_group_may_not_start_or_end_with_a_blank
        CHECK (user_group = btrim(user_group)) NOT VALID,
    ADD CONSTRAINT company_may_not_start_or_end_with_a_blank
        CHECK (company = btrim(company)) NOT VALID;
ALTER TABLE refused_procedures
    ADD CONSTRAINT user_name_may_not_start_or_end_with_a_blank
        CHECK (user_name = btrim(user_name)) NOT VALID;
ALTER TABLE control_security
    ADD CONSTRAINT user_group_may_not_start_or_end_with_a_blank
        CHECK (user_group = btrim(user_group)) NOT VALID;
)sql";

// What says that a database is this system's store: another application's database may hold a
// table named like the store's own, even a schema_version of 4, but not this one.
constexpr std::string_view kMarker = R"sql(
CREATE TABLE application_marker (application TEXT NOT NULL);
INSERT INTO application_marker (application) VALUES ('KEVO');
)sql";

// On a server, the server decides what each session reads (the functions it decides with name
// their tables in full and search the session's temporary tables last, so that none of those can
// stand in for users): the role a person signs in as reads
// only that person's user row, refusals, group's control security and launches; an administrator
// (users.administrator of the session's role) reads every one of them and may remove launches.
// Audit rows take their user and time from the session, whatever the client sent, apart from the
// owner's, who could change the table anyway. Roles that could read every column of users, as
// the shared workstation role of older sites could, keep every column but password_hash. The
// rights to the tables themselves are granted by the site (see the data documentation).
//
// A file is one person's and keeps its users with their rights; it checks the passwords of its
// other users itself, and so counts their failed sign-ins, by user name, known or not, to make
// each next try wait longer. A server checks its roles' passwords itself.
constexpr std::string_view kServerDecidesSqlite = R"sql(
CREATE TABLE sign_in_failures (
    user_name TEXT PRIMARY KEY,
    failures INTEGER NOT NULL,
    last_failure_at TEXT NOT NULL
);
)sql";

constexpr std::string_view kServerDecidesPostgresql = R"sql(
CREATE FUNCTION session_is_administrator() RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$
        SELECT EXISTS (SELECT 1 FROM public.users WHERE name = session_user AND administrator = 1)
    $$;
CREATE FUNCTION session_user_group() RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp
    AS $$ SELECT rtrim(user_group) FROM public.users WHERE name = session_user $$;

ALTER TABLE users ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_row ON users FOR SELECT
    USING (name = session_user OR session_is_administrator());
ALTER TABLE refused_procedures ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_refusals ON refused_procedures FOR SELECT
    USING (rtrim(user_name) = session_user OR session_is_administrator());
ALTER TABLE control_security ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_group ON control_security FOR SELECT
    USING (rtrim(user_group) = session_user_group() OR session_is_administrator());
ALTER TABLE launch_audit ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_launches ON launch_audit FOR SELECT
    USING (user_name = session_user OR session_is_administrator());
CREATE POLICY launches_recorded ON launch_audit FOR INSERT WITH CHECK (true);
CREATE POLICY launches_removed_by_administrators ON launch_audit FOR DELETE
    USING (session_is_administrator());

CREATE FUNCTION stamp_launch() RETURNS trigger
    LANGUAGE plpgsql SET search_path = public, pg_temp
    AS $$
BEGIN
    IF NOT pg_has_role(session_user,
                       (SELECT relowner FROM pg_catalog.pg_class WHERE oid = TG_RELID),
                       'MEMBER') THEN
        NEW.user_name := session_user;
        NEW.launched_at := to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER launch_audit_stamped BEFORE INSERT ON launch_audit
    FOR EACH ROW EXECUTE FUNCTION stamp_launch();

DO $$
DECLARE
    grantee text;
BEGIN
    FOR grantee IN
        SELECT DISTINCT g.grantee FROM information_schema.role_table_grants g
        WHERE g.table_schema = current_schema() AND g.table_name = 'users'
          AND g.privilege_type = 'SELECT' AND g.grantee <> current_user
    LOOP
        grantee := CASE WHEN grantee = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(grantee) END;
        EXECUTE 'REVOKE SELECT ON users FROM ' || grantee;
        EXECUTE 'GRANT SELECT (name, user_group, company, paso, a_adi, a_mod, a_bor, a_veronly,'
                ' administrator) ON users TO ' || grantee;
    END LOOP;
END
$$;
)sql";

// The shared tables' records keep the order they were written in, which an UPDATE does not change
// (PostgreSQL moves an updated row, and SQLite's VACUUM may renumber rowids); the rows already
// there are numbered in the order they were read in before.
constexpr std::string_view kRecordOrderSqlite = R"sql(
ALTER TABLE TAO ADD COLUMN record_order INTEGER;
UPDATE TAO SET record_order = rowid;
CREATE UNIQUE INDEX tao_record_order ON TAO (record_order);
CREATE TRIGGER tao_record_order AFTER INSERT ON TAO WHEN NEW.record_order IS NULL BEGIN
    UPDATE TAO SET record_order = (SELECT coalesce(max(record_order), 0) + 1 FROM TAO)
        WHERE rowid = NEW.rowid;
END;
ALTER TABLE VSY ADD COLUMN record_order INTEGER;
UPDATE VSY SET record_order = rowid;
CREATE UNIQUE INDEX vsy_record_order ON VSY (record_order);
CREATE TRIGGER vsy_record_order AFTER INSERT ON VSY WHEN NEW.record_order IS NULL BEGIN
    UPDATE VSY SET record_order = (SELECT coalesce(max(record_order), 0) + 1 FROM VSY)
        WHERE rowid = NEW.rowid;
END;
)sql";

constexpr std::string_view kRecordOrderPostgresql = R"sql(
ALTER TABLE TAO ADD COLUMN record_order BIGINT;
UPDATE TAO SET record_order = numbered.n FROM (SELECT ctid AS at, row_number() OVER (ORDER BY ctid)
    AS n FROM TAO) AS numbered WHERE TAO.ctid = numbered.at;
ALTER TABLE TAO ALTER COLUMN record_order SET NOT NULL;
ALTER TABLE TAO ALTER COLUMN record_order ADD GENERATED BY DEFAULT AS IDENTITY;
SELECT setval(pg_get_serial_sequence('tao', 'record_order'), count(*) + 1, false) FROM TAO;
CREATE UNIQUE INDEX tao_record_order ON TAO (record_order);
ALTER TABLE VSY ADD COLUMN record_order BIGINT;
UPDATE VSY SET record_order = numbered.n FROM (SELECT ctid AS at, row_number() OVER (ORDER BY ctid)
    AS n FROM VSY) AS numbered WHERE VSY.ctid = numbered.at;
ALTER TABLE VSY ALTER COLUMN record_order SET NOT NULL;
ALTER TABLE VSY ALTER COLUMN record_order ADD GENERATED BY DEFAULT AS IDENTITY;
SELECT setval(pg_get_serial_sequence('vsy', 'record_order'), count(*) + 1, false) FROM VSY;
CREATE UNIQUE INDEX vsy_record_order ON VSY (record_order);
)sql";

// Each launch's own name, which its host gives it: a launch sent again (after a write whose answer
// was lost, or from a host's spool) is recorded once. Launches already there have none.
constexpr std::string_view kLaunchIds = R"sql(
ALTER TABLE launch_audit ADD COLUMN launch_id TEXT;
CREATE UNIQUE INDEX launch_audit_by_launch ON launch_audit (launch_id);
)sql";

constexpr std::array kMigrations = {
    Migration{1, N_("users, security answers, system variables and the shared tables"), kVersion1},
    Migration{2,
              N_("user names, groups, companies and steps no longer than the globals they fill"),
              {},
              kFittingValuesSqlite,
              kFittingValuesPostgresql},
    Migration{3, N_("the administrator right of users"), kVersion3, {}, {}, kVersion3Created},
    Migration{4, N_("the audit of launches"), kVersion4},
    Migration{5,
              N_("user names, groups and companies without blanks at either end"),
              {},
              kUnpaddedValuesSqlite,
              kUnpaddedValuesPostgresql},
    Migration{6, N_("the mark that the database is this system's store"), kMarker},
    Migration{7,
              N_("in a file, failed sign-ins counted per user name; on a server, each session "
                 "reads only its person's rows, the server stamps the audit, and only the owner "
                 "reads password hashes"),
              {},
              kServerDecidesSqlite,
              kServerDecidesPostgresql},
    Migration{8,
              N_("the shared tables' records in the order they were written"),
              {},
              kRecordOrderSqlite,
              kRecordOrderPostgresql},
    Migration{9, N_("each launch of the audit recorded once, however often it is sent"),
              kLaunchIds},
};

// The tables each version before the marker created, in the names the catalogue gives them.
constexpr std::array<std::string_view, 9> kFirstTables = {"users",
                                                          "refused_procedures",
                                                          "process_control",
                                                          "control_security",
                                                          "system_variables",
                                                          "table_drivers",
                                                          "tao",
                                                          "vsy",
                                                          "driver_commands"};

} // namespace

std::span<const Migration> Migrations() {
    return kMigrations;
}

int LatestVersion() {
    return kMigrations.back().version;
}

std::set<std::string> UnmarkedTables(int version) {
    std::set<std::string> tables(kFirstTables.begin(), kFirstTables.end());
    if (version >= 4)
        tables.insert("launch_audit");
    return tables;
}

} // namespace store
