# The tools of the .NET actions. Without an installed framework the core takes DotNet/v4.0 beside the program as the
# framework and SDK folder of v4.0, so each tool is a launcher there, under the name that the actions run, written when
# the Debian program behind it is found. A row: that name, the program, and how the launcher passes the arguments.
set(tool_folder "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/DotNet/v4.0")
set(tool_rows
    "csc.exe mcs merged"
    "resgen.exe resgen plain"
    "lc.exe lc plain"
    "sn.exe sn plain"
    "gacutil.exe gacutil plain"
    "al.exe al plain"
    "ilasm.exe ilasm plain"
    "msbuild.exe xbuild msbuild")

# plain: the arguments as they are.
set(tool_plain [=[exec "@program@" "$@"]=])
# merged: the compiler writes its diagnostics to standard error, and the actions read them from standard output.
set(tool_merged [=[exec "@program@" "$@" 2>&1]=])
# msbuild: the builder stops at the parallel-build and node-reuse switches, and splits a property's value at each ";"
# even in quotes, so the switches are dropped and the ";" is written in the builder's escape.
set(tool_msbuild [=[for argument do
  shift
  case $argument in
    /nr:false | /m | /m:*) continue ;;
    /p:* | /property:*) argument=$(printf '%s' "$argument" | sed 's/;/%3B/g') ;;
  esac
  set -- "$@" "$argument"
done
exec "@program@" "$@"]=])

foreach(row IN LISTS tool_rows)
  string(REPLACE " " ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 program_name)
  list(GET fields 2 mode)
  find_program(CZ_TOOL_${program_name} ${program_name})
  set(launcher "${tool_folder}/${name}")
  if(NOT CZ_TOOL_${program_name})
    file(REMOVE "${launcher}")
    continue()
  endif()
  set(program "${CZ_TOOL_${program_name}}")
  string(CONFIGURE "#!/bin/sh\n${tool_${mode}}\n" body @ONLY)
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/Tools/${name}" CONTENT "${body}" @ONLY)
  file(COPY "${CMAKE_CURRENT_BINARY_DIR}/Tools/${name}" DESTINATION "${tool_folder}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  install(PROGRAMS "${launcher}" DESTINATION ${CZ_INSTALL_FOLDER}/DotNet/v4.0)
endforeach()
