// Runs the common library's test classes in turn; the command line selects
// test functions as for any Qt test (the same names in every class).

#include "GANTROCommonLibTest.h"

#include <QCoreApplication>
#include <QtTest>

#include <memory>

int main(int argc, char* argv[])
{
  QCoreApplication application(argc, argv);
  int status = 0;
  for (QObject* (*make)() : { NewGANTROFilesTest, NewGANTROTransformFilesTest, NewGANTROResamplingTest,
         NewGANTROForegroundMaskTest, NewGANTROForegroundClosingTest, NewGANTROThresholdsTest, NewGANTROBrainCentreTest,
         NewGANTRORangeMatchingTest, NewGANTROGridTest, NewGANTROMetadataTest, NewGANTROMetricTest })
  {
    std::unique_ptr<QObject> test(make());
    status |= QTest::qExec(test.get(), argc, argv);
  }
  return status;
}
