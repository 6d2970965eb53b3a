# Read by cpack once per generator: the .deb leaves out the fonts it takes from fonts-dejavu-core.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL game)
endif()
