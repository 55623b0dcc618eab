-- The tables the procedures and the suite's statements reach.

CREATE TABLE countries (
    id_country integer PRIMARY KEY,
    name varchar(255),
    code integer,
    phonenumbera varchar(255),
    phonenumberb varchar(255),
    dialupnumber varchar(255),
    dialupprefix varchar(255),
    internationaldialcode varchar(255),
    homecountrydialcode varchar(255),
    message bytea
);

CREATE TABLE types (
    id_type integer PRIMARY KEY,
    type_code integer,
    name varchar(255),
    description varchar(255),
    multipoint integer
);

CREATE TABLE devices (
    id_device serial PRIMARY KEY,
    serialnumber varchar(50) UNIQUE,
    score integer,
    lastaddress integer,
    pcbserialnumber varchar(51),
    forcedownload integer DEFAULT 0
);

-- The factory's notes on a unit, one row at most.
CREATE TABLE sn_cu (
    id_device integer PRIMARY KEY REFERENCES devices,
    note text
);

CREATE TABLE db2download (
    id_device integer REFERENCES devices,
    id_country integer REFERENCES countries,
    downloadmaps integer,
    PRIMARY KEY (id_device, id_country)
);

CREATE TABLE locationtypes2download (
    id_device integer REFERENCES devices,
    id_type integer REFERENCES types,
    warn smallint,
    PRIMARY KEY (id_device, id_type)
);

CREATE TABLE devicesettings (
    id_setting serial PRIMARY KEY,
    id_device integer REFERENCES devices,
    id_country integer,
    volume integer, grnday integer, redday integer, amberday integer,
    grnnight integer, rednight integer, ambernight integer,
    dawn integer, dusk integer, testprog integer, countdown integer,
    sats integer, packet integer, range integer, speedsensitive integer,
    topspeed integer, use9 integer, stolen integer, nextuser integer,
    usermax integer, datestamp integer, packetsize integer,
    lastupdate timestamp, updatedby varchar(255), updatepurpose varchar(255),
    updatecounter integer, euro integer,
    radarmutespeed integer, stealthspeed integer,
    x_threshold integer, k_threshold integer, ka_threshold integer,
    x_band integer, x_bandsound integer, k_band integer, k_bandsound integer,
    ka_band integer, ka_bandsound integer, firmware integer,
    phonea varchar(255), phoneb varchar(255)
);

CREATE TABLE sunrise (
    id_sunrise serial PRIMARY KEY,
    dayofyear integer,
    sunrise integer,
    sunset integer
);

CREATE TABLE ktmessages (
    id_message integer PRIMARY KEY,
    message bytea
);

CREATE TABLE firmware (
    id_rec serial PRIMARY KEY,
    id_country integer,
    devicetype integer,
    version real,
    data bytea,
    message bytea
);

CREATE TABLE topspeed (
    id serial PRIMARY KEY,
    id_device integer,
    speed integer,
    datetimestamp timestamp
);

-- Location data and what units download of it.
CREATE TABLE locationstatus (
    id_locationstatus integer PRIMARY KEY,
    code integer
);

CREATE TABLE locations (
    id_location serial PRIMARY KEY,
    id_type integer,
    id_country integer,
    id_locationstatus integer,
    id_sourcedevice integer,
    name varchar(255),
    source varchar(255),
    description varchar(255),
    datestamp timestamp,
    variablespeed boolean DEFAULT false,
    headtotarmax integer DEFAULT 0,
    headtotarmin integer DEFAULT 0,
    tarheading integer DEFAULT 0,
    headtotarmax1 integer DEFAULT 0,
    headtotarmin1 integer DEFAULT 0,
    tarheading1 integer DEFAULT 0,
    speedzone integer DEFAULT 0
);

CREATE TABLE positions (
    id_position serial PRIMARY KEY,
    id_location integer REFERENCES locations,
    latitude real,
    longitude real
);

CREATE TABLE deletedlocations (
    id serial PRIMARY KEY,
    id_device integer,
    id_location integer
);

CREATE TABLE uploadedlocations (
    id serial PRIMARY KEY,
    serialnumber varchar(101),
    data bytea
);

CREATE TABLE locforeachdev (
    id_devtype integer,
    id_type integer
);

CREATE TABLE specialproperties (
    id_location integer,
    widthonbridge real, hightonbidge real, weightonbridge real,
    widthunderbridge real, hightunderbridge real
);

CREATE TABLE locationdatabases (
    id_database serial PRIMARY KEY,
    datetimeissued timestamp,
    id_country integer
);

CREATE TABLE locationdata2download (
    id_rec serial PRIMARY KEY,
    id_database integer,
    id_location integer,
    data bytea,
    headingonlydata bytea
);

CREATE TABLE dbdownloaded (
    id_device integer,
    id_country integer,
    datetime timestamp,
    hadmaps integer,
    PRIMARY KEY (id_device, id_country)
);

CREATE TABLE locationtypesdownloaded (
    id_device integer,
    id_type integer,
    downloaded timestamp,
    PRIMARY KEY (id_device, id_type)
);

-- Roads, legs and time periods of locations.
CREATE TABLE roadmaps (id_roadmap serial PRIMARY KEY, id_location integer);
CREATE TABLE road (id_road serial PRIMARY KEY, id_roadmap integer, start_latitude real, start_longitude real,
                   name varchar(255), id_roadtype integer);
CREATE TABLE point (id_point serial PRIMARY KEY, id_road integer, seq integer, latitude real, longitude real);
CREATE TABLE legproperties (id_point integer, type integer);
CREATE TABLE periods (id_period serial PRIMARY KEY, "from" timestamp, "to" timestamp);
CREATE TABLE locper (id_location integer, id_period integer, weekdaysonly boolean);
CREATE TABLE timeperiods (tpid serial PRIMARY KEY, starttime varchar(255), endtime varchar(255));
CREATE TABLE loctime (id_location integer, id_timeperiod integer);

-- The server's own logs.
CREATE TABLE manufacturing (id serial PRIMARY KEY, serialnumber varchar(50), arguments text);
CREATE TABLE inetstatus (id serial PRIMARY KEY, servername varchar(51), arguments text);
CREATE TABLE raslog (id serial PRIMARY KEY, serialnumber varchar(51), stamp timestamp, message text, comport integer);
CREATE TABLE iplog (id serial PRIMARY KEY, serialnumber varchar(50), stamp timestamp, message text, ip varchar(16));
