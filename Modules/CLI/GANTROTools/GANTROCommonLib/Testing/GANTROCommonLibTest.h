#ifndef GANTROCommonLibTest_h
#define GANTROCommonLibTest_h

#include <QObject>

// The test classes of the common library, run in turn by one program.
QObject* NewGANTROFilesTest();
QObject* NewGANTROFiltersTest();
QObject* NewGANTROMetadataTest();
QObject* NewGANTROMetricTest();

#endif
