# Writes the page's service worker: cmake -DDIR=… -DFILES=a,b,… -DTEMPLATE=sw.js.in -P this.
# The version is a hash of every file the worker keeps, so any change to the page, its
# module or its assets gives a new worker with a new cache.
string(REPLACE "," ";" files "${FILES}")
set(digests "")
set(names "")
foreach(file IN LISTS files)
  file(SHA256 "${DIR}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND names "\"${file}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 BRICKYARD_PAGE_VERSION)
list(JOIN names ", " BRICKYARD_PAGE_FILES)
set(BRICKYARD_PAGE_FILES "[${BRICKYARD_PAGE_FILES}]")
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
