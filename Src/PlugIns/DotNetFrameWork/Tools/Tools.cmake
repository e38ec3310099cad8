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
    "msbuild.exe xbuild msbuild"
    "nunit-console.exe nunit-console nunit")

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
# nunit: the runner takes "-" switches here, since "/xml=r.xml" would be a file name, and knows the framework as mono-.
# Only the names of the switches are rewritten, never a path.
set(tool_nunit [=[for argument do
  shift
  case $argument in
    /framework:net-*) argument=-framework:mono-${argument#/framework:net-} ;;
    /fixture=* | /xml=* | /transform=* | /config=* | /nologo | /xmlConsole | /nothread | /noshadow | /Include:* | /Exclude:*)
      argument=-${argument#/} ;;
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

# The loggers of the MSBuild action, under the name that each generation of the builder asks for. They need the
# builder's framework assembly, which comes with Mono's builder.
find_file(CZ_MSBUILD_FRAMEWORK Microsoft.Build.Framework.dll PATHS /usr/lib/mono/4.5 NO_DEFAULT_PATH)
if(CZ_MCS AND CZ_MSBUILD_FRAMEWORK)
  set(logger "${CMAKE_CURRENT_BINARY_DIR}/Tools/Corzelle.MSBuild.Logging.dll")
  set(logger_source "${CMAKE_CURRENT_SOURCE_DIR}/Tools/CorzelleLogger.cs")
  set(logger_names Corzelle.MSBuild.Logging.v2.0.dll Corzelle.MSBuild.Logging.v3.5.dll Corzelle.MSBuild.Logging.v4.0.dll)
  set(logger_copies "")
  set(logger_commands "")
  foreach(name IN LISTS logger_names)
    list(APPEND logger_copies "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}")
    list(APPEND logger_commands COMMAND ${CMAKE_COMMAND} -E copy "${logger}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}")
    install(FILES "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}" DESTINATION ${CZ_INSTALL_FOLDER})
  endforeach()
  add_custom_command(OUTPUT ${logger_copies} DEPENDS "${logger_source}"
                     COMMAND "${CZ_MCS}" -target:library -optimize -warnaserror "-r:${CZ_MSBUILD_FRAMEWORK}"
                             "-out:${logger}" "${logger_source}"
                     ${logger_commands})
  add_custom_target(MSBuildLoggers DEPENDS ${logger_copies})
  add_dependencies(CZDotNetFrameWork MSBuildLoggers)
endif()
