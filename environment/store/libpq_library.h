// libpq, loaded when the store first connects to a server: linked into every program, it and the
// twenty libraries it needs would cost each start several milliseconds, also where the store is a
// file. The functions the store calls are reached through this table.
#pragma once

#include <libpq-fe.h>

namespace store {

#define KEVO_LIBPQ_FUNCTIONS(X)                                                                    \
    X(PQclear)                                                                                     \
    X(PQcmdTuples)                                                                                 \
    X(PQconnectdbParams)                                                                           \
    X(PQconninfoFree)                                                                              \
    X(PQconnectionUsedPassword)                                                                    \
    X(PQconninfoParse)                                                                             \
    X(PQerrorMessage)                                                                              \
    X(PQexec)                                                                                      \
    X(PQexecParams)                                                                                \
    X(PQexecPrepared)                                                                              \
    X(PQfinish)                                                                                    \
    X(PQfname)                                                                                     \
    X(PQfreemem)                                                                                   \
    X(PQgetisnull)                                                                                 \
    X(PQgetlength)                                                                                 \
    X(PQgetvalue)                                                                                  \
    X(PQnfields)                                                                                   \
    X(PQntuples)                                                                                   \
    X(PQprepare)                                                                                   \
    X(PQreset)                                                                                     \
    X(PQresultErrorField)                                                                          \
    X(PQresultStatus)                                                                              \
    X(PQserverVersion)                                                                             \
    X(PQsetNoticeProcessor)                                                                        \
    X(PQstatus)

struct Libpq {
#define KEVO_LIBPQ_MEMBER(name) decltype(&::name) name;
    KEVO_LIBPQ_FUNCTIONS(KEVO_LIBPQ_MEMBER)
#undef KEVO_LIBPQ_MEMBER
};

// The library, loaded at the first call. Throws StoreError when it cannot be loaded.
const Libpq& Pq();

} // namespace store
