/*
 * Supplies the text of a sample help page that lists the controls, as one string.
 */
#include "tools/writers/help_page.h"

// Keys are padded with spaces so that their descriptions start at column 15, which lines up only
// in a fixed-width font. "HOME + END + R" fills 14 columns, so a longer key name would need every
// line shifted.
std::string sampleHelpText()
{
    return "KEYS\r\n"
           "\r\n"
           "W S A D        move forward, back and step aside\r\n"
           "MOUSE          turn and aim\r\n"
           "LEFT BUTTON    fire\r\n"
           "RIGHT BUTTON   keep the altitude\r\n"
           "SPACE          booster\r\n"
           "R F            up and down (free camera)\r\n"
           "1 2 3 4        hand weapons\r\n"
           "5 6            right and left shoulder weapons\r\n"
           "Q E            previous and next weapon\r\n"
           "LEFT SHIFT     zoom\r\n"
           "TAB            scores\r\n"
           "ENTER C        talk to all, to the own team\r\n"
           "V              change the view\r\n"
           "F1             this page\r\n"
           "ESC            the menu\r\n"
           "\r\n"
           "HOME + END + R starts and stops a recording\r\n";
}
