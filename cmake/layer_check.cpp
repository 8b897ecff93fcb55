// The entry of the layer-check programs, which are linked and never run.
int main()
{
    return 0;
}
