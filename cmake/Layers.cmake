# The layers of the build: for each module folder, the other module folders it may use. Nothing
# points upward: the plain C++ modules at the bottom use only what is below them, and Qt is
# allowed only in the modules of QV_QT_MODULES. The build holds the table three ways:
#   - the compiler: every target of a module folder has as its include root that module's view
#     (qv_module_includes), a folder holding the headers of the module and of the modules it may
#     use and no others, so a forbidden include does not compile;
#   - at configure time, every library made by qv_library links only project libraries of the
#     modules its folder may use (qv_check_layer_links, called once at the end of configuring);
#   - the test Layers.IncludesFollowTheTable (cmake/CheckLayers.cmake) reads every #include of
#     every module's sources, and also refuses a project header named in angle brackets.
# A module's list names everything it reaches, also through the headers of the modules it uses.
# tests/, bench/ and fuzz/ may use everything: they include from the repository root.

set(QV_LAYERS
    "platform/os:"
    "version:"
    "params:"
    "tuning:params,text"
    "dsp:"
    "eq_exchange:params,dsp,text"
    "eq_fit:eq_exchange,params,dsp,text"
    "text:"
    "presets:platform/os"
    "link:params,platform/os,presets,text"
    "link/usb:link,params,platform/os,presets,text"
    "link/serial:link,params,platform/os,presets,text"
    "link/network:link,params,platform/os,presets,text"
    "link/usb/hidapi:link/usb,link,params,platform/os,presets,text"
    "sim:version,link,link/usb,params,platform/os,presets,text"
    "sim/usb:sim,link,link/usb,params,platform/os,presets,text"
    "connect:link,link/usb,link/usb/hidapi,link/serial,link/network,sim,params,platform/os,presets,text"
    "cli:version,connect,link,link/usb,link/serial,link/network,sim,params,tuning,dsp,eq_exchange,eq_fit,platform/os,presets,text"
    "tools/soak:connect,link,link/usb,link/serial,link/network,sim,params,platform/os,presets,text"
    "platform/ui:platform/os,text"
    "assets:platform/ui"
    "controls:platform/ui,platform/os,text,assets,params,dsp"
    "controls/fader:controls,platform/ui,platform/os,text,assets,params"
    "controls/band:controls,platform/ui,platform/os,text,assets,params"
    "controls/numeric:controls,platform/ui,platform/os,text,assets,params"
    "controls/graph:controls,platform/ui,platform/os,text,assets,params,dsp"
    "pages:controls,controls/fader,controls/band,controls/numeric,controls/graph,platform/ui,platform/os,text,assets,params,dsp,eq_exchange,eq_fit,presets,link"
    "shell:version,pages,controls,controls/fader,controls/band,controls/numeric,controls/graph,platform/ui,platform/os,text,assets,params,dsp,eq_exchange,eq_fit,presets,link,link/usb,link/serial,link/network,sim,connect"
    "gallery:controls,controls/fader,controls/band,controls/numeric,controls/graph,platform/ui,platform/os,text,assets,params,dsp"
)
set(QV_QT_MODULES platform/ui assets controls controls/fader controls/band controls/numeric
                  controls/graph pages shell gallery)

# QV_LAYER_MODULES: every module folder; QV_LAYER_USES_<folder with / as _>: what it may use.
set(QV_LAYER_MODULES)
foreach(entry IN LISTS QV_LAYERS)
    string(FIND "${entry}" ":" colon)
    string(SUBSTRING "${entry}" 0 ${colon} module)
    math(EXPR after "${colon} + 1")
    string(SUBSTRING "${entry}" ${after} -1 uses)
    string(REPLACE "," ";" uses "${uses}")
    string(REPLACE "/" "_" key "${module}")
    set(QV_LAYER_USES_${key} ${uses})
    list(APPEND QV_LAYER_MODULES ${module})
endforeach()

# The module a repository-relative path belongs to: the longest module folder it starts with;
# empty for anything else (tests, bench, generated files).
function(qv_module_of path out)
    set(best "")
    foreach(module IN LISTS QV_LAYER_MODULES)
        string(LENGTH "${module}" length)
        string(LENGTH "${best}" bestLength)
        if(path MATCHES "^${module}/" AND length GREATER bestLength)
            set(best "${module}")
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

# True when `user` may use `used` (a module always uses itself; outside modules use anything).
function(qv_layer_allows user used out)
    set(allowed TRUE)
    if(user AND used AND NOT user STREQUAL used)
        string(REPLACE "/" "_" key "${user}")
        if(NOT used IN_LIST QV_LAYER_USES_${key})
            set(allowed FALSE)
        endif()
    endif()
    set(${out} ${allowed} PARENT_SCOPE)
endfunction()

# Checks the direct link dependencies of every library qv_library made.
function(qv_check_layer_links)
    get_property(targets GLOBAL PROPERTY QV_LAYER_TARGETS)
    set(problems "")
    foreach(target IN LISTS targets)
        get_target_property(module ${target} QV_MODULE)
        get_target_property(deps ${target} LINK_LIBRARIES)
        if(NOT deps)
            continue()
        endif()
        foreach(dep IN LISTS deps)
            if(dep MATCHES "^Qt6::")
                if(NOT module IN_LIST QV_QT_MODULES)
                    string(APPEND problems "\n  ${target} (${module}) links ${dep}")
                endif()
            elseif(TARGET ${dep})
                get_target_property(depModule ${dep} QV_MODULE)
                if(depModule)
                    qv_layer_allows("${module}" "${depModule}" allowed)
                    if(NOT allowed)
                        string(APPEND problems
                               "\n  ${target} (${module}) links ${dep} (${depModule})")
                    endif()
                endif()
            endif()
        endforeach()
    endforeach()
    if(problems)
        message(FATAL_ERROR "Link dependencies against the layers of cmake/Layers.cmake:${problems}")
    endif()
endfunction()

# The include root a module's targets compile with: <build>/layer_views/<module, '/' as '_'>/,
# holding links to the headers of the module and of the modules it may use at their repository
# paths ("link/usb/usb_transport.h"), and nothing else. Made afresh at every configure; a header
# added or removed configures again (CONFIGURE_DEPENDS).
function(qv_layer_view module out)
    string(REPLACE "/" "_" key "${module}")
    set(view ${PROJECT_BINARY_DIR}/layer_views/${key})
    get_property(made GLOBAL PROPERTY QV_LAYER_VIEW_MADE_${key})
    if(NOT made)
        file(REMOVE_RECURSE ${view})
        file(MAKE_DIRECTORY ${view})
        foreach(visible IN ITEMS ${module} ${QV_LAYER_USES_${key}})
            file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
                 ${PROJECT_SOURCE_DIR}/${visible}/*.h)
            foreach(header IN LISTS headers)
                get_filename_component(folder ${view}/${header} DIRECTORY)
                file(MAKE_DIRECTORY ${folder})
                file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${view}/${header} SYMBOLIC)
            endforeach()
        endforeach()
        set_property(GLOBAL PROPERTY QV_LAYER_VIEW_MADE_${key} TRUE)
    endif()
    set(${out} ${view} PARENT_SCOPE)
endfunction()

# qv_module_includes(TARGET [MODULE]) -- the target compiles with the view of MODULE (by default the
# module of the folder being configured) as its only project include root. Nothing passes on to
# the targets that link it: each has its own.
function(qv_module_includes target)
    if(ARGC GREATER 1)
        set(module ${ARGV1})
    else()
        file(RELATIVE_PATH module ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    if(NOT module IN_LIST QV_LAYER_MODULES)
        message(FATAL_ERROR "${target}: ${module} is no module of cmake/Layers.cmake")
    endif()
    qv_layer_view(${module} view)
    target_include_directories(${target} PRIVATE ${view})
endfunction()
