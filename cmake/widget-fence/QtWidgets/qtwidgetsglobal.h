// Found before Qt's own header by the libraries that must not use widgets.
#error "widgets are not allowed in this library: move the code into a form library above it"
