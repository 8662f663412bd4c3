# Run by cpack for the .zip once the files are staged and before they are packed: cpack's archive
# generators take each file's own time, so every staged file and folder gets the commit's.
execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch --no-dereference
                        --date=@${CPACK_VORSILAN_SOURCE_DATE_EPOCH} {} +
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not set the time of the files staged in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
