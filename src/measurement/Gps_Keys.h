// The connect key F6 of the GPS log replay (mode 32): starts the replay of
// the log chosen as the mode was entered, or stops the one running; and the
// screen's socket for a GPS receiver on the network.
#pragma once

namespace brolvex {

class Gps_Socket;
class Main_Screen;

// The socket control Winsock2 of the screen, made on first use as a child of
// the form; its NMEA text goes to the GPS panel loaded at the time.
Gps_Socket& Gps_Socket_Of(Main_Screen& s);

// A running replay is stopped and the GPS panel brought back to the plan;
// otherwise, with the log file at hand, the register key is enabled, the
// geoid prepared and the log replayed (until it ends or F6 comes again).
// No log file: sound 2.
void F6_Gps_Replay(Main_Screen& s);

}  // namespace brolvex
