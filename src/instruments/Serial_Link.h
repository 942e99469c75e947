// The life of the instrument port: opening it for measuring and for data
// transfer with the link settings, closing every kind of instrument link in
// one place, emptying the port, and the short waits in which a protocol sends
// a text and reads the answer itself. Results follow the link's convention:
// -1 success, 0 failure.
//
// Every wait is measured on the monotonic tick of the clock service. While a
// routine reads the port itself it holds the port's Direct_Read, so no
// receive handler takes the answer away, and between two reads it blocks on
// the port for a few milliseconds at most, never spinning.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>

#include "core/Types.h"

namespace brolvex {

class InstrumentHost;
class SerialPort;

// Opens a serial control on a port with a settings text ("9600,N,8,1"), a
// receive threshold and a handshaking code, DTR and RTS on, buffers emptied;
// -1 when it opened, 0 after an "Open Comm: " message.
Integer Open_Comm_Port(SerialPort& comm, Integer port, const QString& settings, Integer rthreshold,
                       Integer handshaking);

// Configures the port from the link settings and opens it; on any error of
// the serial control shows "Open Comm: " and the description and gives 0.
Integer Open_Ts_Serial_Port(SerialPort& comm);
// A device unplugged since the last request, with no event run since to
// tell it (and perhaps plugged in again): the link is taken as closed,
// whatever InstrumentOnline said, so that the key opening it opens the port
// again and says in words when it cannot. Not on the mirror side of the LAN
// link (no port is open there). Over the P-in card alike: its carrier tells
// a call that dropped, but a card pulled from its port leaves no carrier to
// watch, and the opener dials afresh through the card's port.
void Forget_Lost_Link(SerialPort& comm);
// Asks the device behind a port a key is about to take as its open link:
// true when it has gone (unplugged since, whether an event has told it yet or
// not). The link is then forgotten as above, so that the key's opener opens
// the port afresh and says in words when it cannot. A port never opened (the
// mirror side of the LAN link has none) has no device to lose.
bool Ts_Port_Lost(SerialPort& comm);
// The port is open and its device is still there, asked now rather than
// taken from the last event: the test a key makes before it skips its opener.
bool Ts_Port_Live(SerialPort& comm);
// The refusal of a key that acts only on an open link and opens none itself,
// when the link is not open: the cable pulled (told or not), or no link.
void Tell_Ts_Link_Not_Open(SerialPort& comm);
// Opens the total-station link for measuring (mode 2: resuming an
// interrupted observation, which first tries the port's present settings).
Integer Open_Ts_Link(InstrumentHost& host, SerialPort& comm, Integer mode);
// Opens a port with the total-station settings for data transfer and for
// cross-section measuring; over the P-in card only modes 2 and 3 dial.
Integer Open_Ts_Port(SerialPort& comm, Integer mode);
// Closes every instrument link: the GPS socket receiver, motorised tracking,
// the P-in modem, the port, the observation log and the data-transfer port.
void Close_Instrument_Link(InstrumentHost& host);

// Empties the port's input and output and CommRxBuffer (not on the mirror side of the LAN link).
void Flush_Ts_Input(SerialPort& comm);
// Waits half the reply time-out with receive events off, then empties the port.
void Delay_Flush_Ts_Port(SerialPort& comm);

// Empties the port's input. A port that reports an error then shows
// "シリアルポート　エラーです。", takes the link offline and gives false.
bool Empty_Port_Input(SerialPort& comm);

// Writes the text as it is; mode 1 waits up to 2000 ms, mode 2 up to 8000 ms
// for `expected` in what is read (-1 when it came), mode 0 returns -1 at once,
// other modes 0. `expected` is replaced by everything that was read.
Integer Send_And_Wait_Text(SerialPort& comm, const QByteArray& text, Byte mode, QByteArray& expected);
// Writes the line with CR LF and waits for ACK, writing it again on every
// NAK; 3000 ms after the first write shows "ACK/NAK エラーです。" and gives 0.
Integer Send_Line_Wait_Ack(SerialPort& comm, const QByteArray& text);
// Reads up to `ms` milliseconds until a CR or `expected` comes (-1); what is
// read is used up. An empty `expected` gives -1 on the first read.
Integer Wait_For_Reply(SerialPort& comm, const QByteArray& expected, int ms);
// Writes the line with CR LF on the instrument port and waits up to 2 s for
// ACK, character 15 or CR, with receive events off; -1 when ACK came.
Integer Send_Ts_Line_Wait_Ack(SerialPort& comm, const QByteArray& text);

// Drops what waits on an open port before a command goes out: an answer
// that came after its own request had ended is no answer to the next.
void Drop_Waiting_Input(SerialPort& comm);
// The reading loop of every routine that reads the port itself: appends the
// input to `collected` and asks `decide` after each read; stops when it
// returns a verdict (not 1) or when `ms` milliseconds have passed since
// `start_ms` or the port has lost its device (then the result is `on_timeout`).
int Read_Port_Until(SerialPort& comm, QByteArray& collected, std::int64_t start_ms, int ms,
                    const std::function<int(const QByteArray&)>& decide, int on_timeout);
inline constexpr int Keep_Reading = 1;

}  // namespace brolvex
