#ifndef GANTROCommonLibTest_h
#define GANTROCommonLibTest_h

#include <QObject>

// The test classes of the common library, run in turn by one program.
QObject* NewGANTROFilesTest();
QObject* NewGANTROTransformFilesTest();
QObject* NewGANTROResamplingTest();
QObject* NewGANTROForegroundMaskTest();
QObject* NewGANTROForegroundClosingTest();
QObject* NewGANTROThresholdsTest();
QObject* NewGANTROBrainCentreTest();
QObject* NewGANTRORangeMatchingTest();
QObject* NewGANTROGridTest();
QObject* NewGANTROMetadataTest();
QObject* NewGANTROMetricTest();

#endif
