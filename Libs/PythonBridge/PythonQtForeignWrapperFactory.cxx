/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "PythonQtForeignWrapperFactory.h"

PythonQtForeignWrapperFactory::~PythonQtForeignWrapperFactory() = default;
