// Returns the constant 4 without reading or changing shared state.
int exampleLogic()
{
  return 4;
}
