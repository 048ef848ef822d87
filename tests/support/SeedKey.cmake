# Writes SeedKey.h: a hash of everything that decides what a seeded test database holds (the
# schema, the database layer, the ERP routines and demo plant, the tests' seed options), which
# names the template databases the tests copy. Run with -DSOURCE_DIR=... -DOUT=...
file(GLOB_RECURSE files ${SOURCE_DIR}/sql/* ${SOURCE_DIR}/src/db/* ${SOURCE_DIR}/src/erp/*)
list(APPEND files ${SOURCE_DIR}/tests/support/TestDb.cpp)
list(SORT files)
set(all "")
foreach(f IN LISTS files)
  file(SHA256 ${f} h)
  file(RELATIVE_PATH r ${SOURCE_DIR} ${f})
  string(APPEND all "${r} ${h}\n")
endforeach()
string(SHA256 key "${all}")
string(SUBSTRING ${key} 0 16 key)
file(WRITE ${OUT}.tmp "#pragma once\n#define ZANTO_SEED_KEY \"${key}\"\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
