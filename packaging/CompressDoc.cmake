# Compresses one file as Debian wants documentation shipped: gzip at its best, and without the name
# and time stamp gzip would otherwise store, so the same input always packs to the same bytes.
# Usage: cmake -DINPUT=... -DOUTPUT=... -P CompressDoc.cmake
execute_process(COMMAND gzip -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${INPUT}")
endif()
