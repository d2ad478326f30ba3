# quillstar_module(<name>
#   SOURCES <file> …            one file per line, in the module's own CMakeLists.txt
#   [DEPENDS <target> …]        libraries its headers use (linked PUBLIC)
#   [PRIVATE_DEPENDS <target> …] libraries only its sources use
#   [PRECOMPILE <header> …])     headers to precompile; the default suits a Qt library
#
# Declares one library of the program: a static library whose headers are
# included from the source root ("core/date.h") or, for the application's
# libraries, from app/ ("kit/card.h").
function(quillstar_module name)
  cmake_parse_arguments(PARSE_ARGV 1 module "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS;PRECOMPILE")
  add_library(${name} STATIC ${module_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/app(/|$)")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/app)
  endif()
  target_link_libraries(${name} PUBLIC ${module_DEPENDS} PRIVATE ${module_PRIVATE_DEPENDS})
  if(module_PRECOMPILE)
    target_precompile_headers(${name} PRIVATE ${module_PRECOMPILE})
  else()
    quillstar_precompile(${name})
  endif()
endfunction()

# The standard and Qt headers nearly every source of a library includes,
# compiled once per library instead of once per source. Widget libraries get
# the widget headers too.
set(QUILLSTAR_PRECOMPILED_CORE
  <algorithm> <functional> <memory> <optional> <utility> <vector>
  <QByteArray> <QHash> <QList> <QObject> <QString> <QStringList> <QUuid> <QVariant>
  <QJsonArray> <QJsonObject> <QJsonValue>
)
set(QUILLSTAR_PRECOMPILED_WIDGETS
  ${QUILLSTAR_PRECOMPILED_CORE}
  <QColor> <QFont> <QPainter> <QPalette> <QPixmap>
  <QBoxLayout> <QLabel> <QPushButton> <QWidget>
)

# Gives an existing target the precompiled headers that fit what it links.
function(quillstar_precompile target)
  if(QUILLSTAR_PRECOMPILE)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(widgets FALSE)
    foreach(link IN LISTS links)
      if(link MATCHES "Widgets|^qs_kit$|^qs_shell|_views$|^qs_application$|^qs_feedback$|^qs_updates$|^qs_work_export$")
        set(widgets TRUE)
      endif()
    endforeach()
    if(widgets)
      target_precompile_headers(${target} PRIVATE ${QUILLSTAR_PRECOMPILED_WIDGETS})
    else()
      target_precompile_headers(${target} PRIVATE ${QUILLSTAR_PRECOMPILED_CORE})
    endif()
  endif()
endfunction()
