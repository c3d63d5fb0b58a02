// Every image reader, one line each: the name of the ImageReader record its
// file defines. Included where the list is needed, with IMAGE_READER defined
// (image/readers.h; fuzz/CMakeLists.txt reads the names from here too).
IMAGE_READER(tga_reader)
IMAGE_READER(pcx_reader)
IMAGE_READER(jpeg_reader)
