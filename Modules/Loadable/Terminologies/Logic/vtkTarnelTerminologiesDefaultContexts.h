#ifndef vtkTarnelTerminologiesDefaultContexts_h
#define vtkTarnelTerminologiesDefaultContexts_h

// The terminology and anatomic region contexts shipped with the application
// (the JSON files of the module's Resources folder, compiled in), loaded by
// every terminology logic at construction.

const char* vtkTarnelTerminologiesDefaultTerminology();
const char* vtkTarnelTerminologiesDefaultRegionContext();

#endif
