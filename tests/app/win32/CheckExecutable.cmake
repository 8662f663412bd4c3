# Checks that vorsilan.exe is a Windows GUI program that imports only the system's own DLLs:
cmake_minimum_required(VERSION 3.25)
#   cmake -DOBJDUMP=<objdump> -DEXE=<vorsilan.exe> -P CheckExecutable.cmake
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${EXE}")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+00000002")
    message(FATAL_ERROR "${EXE} is not a Windows GUI program")
endif()
# oleacc, ole32 and oleaut32 answer screen readers. shell32 is not among them: it is loaded only
# for a command line with arguments, which keeps it out of the dialog's start-up.
set(allowed advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleacc.dll
    oleaut32.dll user32.dll)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST allowed)
        message(FATAL_ERROR "${EXE} needs ${dll}, which Windows does not have of its own")
    endif()
    message(STATUS "imports ${dll}")
endforeach()
