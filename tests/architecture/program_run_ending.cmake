# Fails when a device module or a generic sequence ends a program run by itself: how a run is
# judged, counted and worded, the record it leaves in the result log and how a failed write ends
# it are decided once in src/devices/common (ProgramRunLine), so that no module can differ.
#   cmake -DROOT=<dir> -DFOLDERS=<folder under ROOT;...> -P this-file
cmake_minimum_required(VERSION 3.25)
# What only the shared run ending does: count a pass or a failure, word the pass or fail text,
# make a run's record, stop a run's line (the shared write-failure ending does).
set(owned "(Pass|Fail)Count|(pass|fail)Text[ \t]*\\(|programLogLine[ \t]*\\(|\\.stop[ \t]*\\(")
set(offences "")
foreach(folder IN LISTS FOLDERS)
  if(NOT IS_DIRECTORY ${ROOT}/${folder})
    message(FATAL_ERROR "no folder ${ROOT}/${folder}")
  endif()
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown ${ROOT} ${file})
    file(STRINGS ${file} lines REGEX "${owned}")
    foreach(line IN LISTS lines)
      # A statement's semicolon would split the list of offences.
      string(REPLACE ";" "" line "${line}")
      string(REPLACE "\\" "" line "${line}")
      string(STRIP "${line}" line)
      if(NOT line MATCHES "^//")
        list(APPEND offences "${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "a program run ended outside src/devices/common:\n  ${text}")
endif()
message(STATUS "${FOLDERS}: every program run ends through the shared run line")
